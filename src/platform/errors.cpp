// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One table from what Linux reports to the numbers the error box shows.
#include "platform/errors.h"

#include <cerrno>

namespace zd {

int ErrorNumberOf(int errnoValue, ErrnoUse use) {
  struct Mapping {
    int errnoValue;
    int file;   // for a data file or an export
    int start;  // for a program to be started
  };
  static constexpr Mapping kMappings[] = {
      {ENOENT, kPathNotFound, kFileNotFound},          // a directory of the path is missing
      {ENOTDIR, kPathNotFound, kFileNotFound},         //
      {EACCES, kPermissionDenied, kPermissionDenied},  // permission denied
      {EPERM, kPermissionDenied, kPermissionDenied},   //
      {ENOEXEC, kAccessError, kPermissionDenied},      // no program the system runs
      {EROFS, kPermissionDenied, kAccessError},        // write-protected
      {ENOSPC, kDiskFull, kAccessError},               // disk full
      {EDQUOT, kDiskFull, kAccessError},               //
      {EFBIG, kDiskFull, kAccessError},                //
      {ENAMETOOLONG, kBadFileName, kAccessError},      // bad file name
      {EINVAL, kBadFileName, kAccessError},            //
      {EILSEQ, kBadFileName, kAccessError},            //
      {EISDIR, kAccessError, kAccessError},            // path/file access error
      {ELOOP, kAccessError, kAccessError},             // a symbolic link where a data file belongs
      {EMFILE, kTooManyFiles, kAccessError},           // too many files
      {ENFILE, kTooManyFiles, kAccessError},           //
      {EIO, kDeviceError, kAccessError},               // device I/O error
  };
  for (const Mapping& m : kMappings) {
    if (m.errnoValue == errnoValue) return use == ErrnoUse::File ? m.file : m.start;
  }
  return kAccessError;
}

}  // namespace zd
