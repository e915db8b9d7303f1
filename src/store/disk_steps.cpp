// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps that change a file on disk, each where a test can stop or
// refuse it.
#include "store/disk_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace zd {

namespace {

void (*diskStepObserver)() = nullptr;
int (*metadataStepRefusal)(MetadataStep) = nullptr;

// The step's own result, or -1 with errno set where a test refuses it.
template <typename Call>
int MetadataStepDone(MetadataStep step, Call call) {
  if (metadataStepRefusal != nullptr) {
    if (const int err = metadataStepRefusal(step)) {
      errno = err;
      return -1;
    }
  }
  return call();
}

}  // namespace

void SetDiskStepObserver(void (*observer)()) {
  diskStepObserver = observer;
}

void SetMetadataStepRefusal(int (*refusal)(MetadataStep step)) {
  metadataStepRefusal = refusal;
}

void DiskStep() {
  if (diskStepObserver) diskStepObserver();
}

// Writes all of `bytes` at `offset`; 0, or the errno of the write that failed.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DiskStep();
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads up to bytes.size() bytes at offset; what lies past the end stays as
// it is in `bytes`.
void ReadAllAt(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunTimeError{ErrorNumberOf(errno)};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Data sync, going on after interruptions; 0 or the errno.
int Flush(int fd) {
  DiskStep();
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Gives the new version `fd` the owner and permissions of the old file
// `st`; 0, or the errno that must stop the save. The owner goes over only
// where the program may give it away (run as root in a user's folder);
// otherwise the file is the user's own anyway. Permissions are best effort
// too where the file system cannot hold them (FAT through FUSE has no
// chmod: ENOSYS; others say EPERM or EOPNOTSUPP): the edits matter more
// than a mode the disk would not keep anyway.
int CarryOverOwnerAndMode(int fd, const struct stat& st) {
  if (MetadataStepDone(MetadataStep::Owner, [&] { return ::fchown(fd, st.st_uid, st.st_gid); }) !=
      0) {
    // Not allowed or not possible: the new file belongs to whoever runs the program.
  }
  if (MetadataStepDone(MetadataStep::Mode, [&] { return ::fchmod(fd, st.st_mode & 07777); }) != 0) {
    const int err = errno;
    if (err != ENOSYS && err != EPERM && err != EOPNOTSUPP && err != ENOTSUP) return err;
  }
  return 0;
}

}  // namespace zd
