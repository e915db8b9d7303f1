// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two ways control leaves a command other than by its continuation,
// the run-time error numbers, and what an errno means as one of them.
#pragma once

namespace zd {

// The run-time error numbers the error box shows, as DOS numbered them.
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kAccessError = 75;
inline constexpr int kPathNotFound = 76;

// What an errno is reported for: a data file or an export (a missing
// folder of the path is kPathNotFound), or a program to be started (a
// missing program is kFileNotFound, one that cannot be run
// kPermissionDenied, anything else kAccessError).
enum class ErrnoUse { File, Start };
// The run-time error number of an errno value.
int ErrorNumberOf(int errnoValue, ErrnoUse use = ErrnoUse::File);

// A run-time error with the program's error number (53 file not found,
// 61 disk full, 64 bad file name, 70 permission denied, 75 path/file access
// error, 76 path not found). The main loop catches it and shows the error box.
// Where the number alone would not tell the user what happened (an export
// refused to replace a file), `reason` says it in German (UTF-8).
struct RunTimeError {
  int number;
  const char* reason = nullptr;
};

// The terminal is gone (hang-up, end of input) or the program was told to
// terminate. The main loop ends the program, saving an open song first, with
// exit code 128 + the number of the signal (1, a hang-up, when the terminal
// went away by itself).
struct HangUp {
  int signal = 1;
};

}  // namespace zd
