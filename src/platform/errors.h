// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two ways control leaves a command other than by its continuation.
#pragma once

namespace zd {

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
