// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole file (an export of a module, the printer settings) written aside
// and put in its target's place only when it is whole.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// What a whole file written by WholeFileWriter is: an export of a module
// (a sound file, a score), which never replaces one of the program's data
// files, or one of those data files itself (the printer settings).
enum class WholeFile { Export, DataFile };

// Why an export leaves its target alone (German, UTF-8), carried as the
// reason of the RunTimeError: one of the song folder's data files (error
// 75), a symbolic link (75), anything but a plain file (a device, a FIFO, a
// folder, a socket: 75), a file nobody may write (70).
inline constexpr const char* kTargetIsDataFile = "Datei des Liederarchivs";
inline constexpr const char* kTargetIsLink = "symbolische Verknüpfung";
inline constexpr const char* kTargetIsNoPlainFile = "keine gewöhnliche Datei";
inline constexpr const char* kTargetIsReadOnly = "schreibgeschützt";

// Writes a whole file into a file of its own, which takes the path's place
// only on Commit: a failure, or a writer dropped before Commit, leaves no
// half-written file and an older one as it was. Failures throw RunTimeError.
//
// The file is made inside the folder the path names (opened once, reached
// through links as the user named it) and the name is never followed as a
// link, as for the data files. Each writer's own file is unnamed while it is
// written where the system allows it, else it has a name no other writer
// uses ("name.XXXXXX.neu"), so that two writers of one path at once each
// make a whole file and the path ends as one of them. Commit flushes the
// file, renames it over the path and flushes the folder.
//
// The target is checked when the writer is made and again right before it
// is replaced; it is refused (a RunTimeError with a reason) when it is a
// link or not a plain file, or is read-only (no write permission, for root
// no write bit). An export is refused, wherever it goes, under a data file's
// name (any "*.git", "*.gat" or "*.zus", "rueck.dat"), and when it is the same file
// (device and inode) as one of the data files of `homeDirectory`, the song
// folder, reached under another name. A target that is replaced keeps its
// permissions (and its owner where the program may give it away) as far as
// the file system holds them.
class WholeFileWriter {
 public:
  WholeFileWriter(const std::string& homeDirectory, const std::string& path,
                  WholeFile kind = WholeFile::Export);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  void Append(std::string_view bytes);
  void Commit();

 private:
  struct Checked;
  Checked CheckTarget() const;
  void MakeNamedTemporary(const std::string& base);
  void Fail(int err);
  void Drop();
  std::string homeDirectory_;
  std::string name_;
  WholeFile kind_;
  std::string temporary_;  // the writer's own name, while it has one
  int slot_ = -1;          // where a signal handler finds that name
  int dirFd_ = -1;
  int fd_ = -1;
  long long size_ = 0;
};

// The same for bytes that are all there at once.
void WriteWholeFile(const std::string& homeDirectory, const std::string& path,
                    std::string_view bytes, WholeFile kind = WholeFile::Export);

// Removes the named files of the writers not yet committed, for a signal
// handler that ends the process at once (async-signal-safe). Unnamed ones
// go with the process by themselves.
void RemoveWholeFileTemporaries();

}  // namespace zd
