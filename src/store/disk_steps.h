// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps that change a file on disk, shared by the record files and the
// whole-file writer: each write and flush passes a hook where a test can end
// the process, and the owner and mode a new version takes over pass one
// where a test can refuse them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace zd {

// Runs before each step that changes a file on disk (every write call, the
// flush of a new file, its rename), so that a test can end the process
// there and see what a crash at that instant leaves. The program sets none.
void SetDiskStepObserver(void (*observer)());

// The steps that carry an old file's owner and permissions over to the new
// version that replaces it.
enum class MetadataStep { Owner, Mode };
// Answers before each such step: an errno makes the step fail with it as a
// file system that cannot hold owners or modes does (a FAT disk through
// FUSE gives ENOSYS), 0 lets it run. For tests; the program sets none.
void SetMetadataStepRefusal(int (*refusal)(MetadataStep step));

// Calls the observer: before every step that changes a file.
void DiskStep();
// Writes all of `bytes` at `offset`; 0, or the errno of the write that failed.
int WriteAllAt(int fd, std::string_view bytes, off_t offset);
// Reads up to bytes.size() bytes at offset; what lies past the end stays as
// it is in `bytes`. A failed read throws RunTimeError.
void ReadAllAt(int fd, std::string& bytes, off_t offset);
// Data sync, going on after interruptions; 0 or the errno.
int Flush(int fd);
// Gives the new version `fd` the owner and permissions of the old file
// `st` as far as the file system holds them; 0, or the errno that must stop
// the save.
int CarryOverOwnerAndMode(int fd, const struct stat& st);

}  // namespace zd
