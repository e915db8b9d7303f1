// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real machine: a terminal driven through ncursesw, tones through the
// terminal bell, and the Linux process as DOS.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zd::terminal {

// How the program asked for the terminal to be used.
struct TerminalOptions {
  bool mouse = true;  // ask the terminal for mouse reports
  // Where the suite's programs lie (ProgramDirectory(), asked at the start),
  // "" when unknown.
  std::string programDirectory;
};

class TerminalMachine {
 public:
  virtual ~TerminalMachine() = default;
  // Sets the terminal up for the program. Returns nullptr, with the reason
  // in *why, when standard input and output are not a terminal the program
  // can drive.
  static std::unique_ptr<TerminalMachine> Open(const TerminalOptions& options, std::string* why);
  virtual Platform& platform() = 0;
  // Gives the terminal back as it was; safe to call more than once.
  virtual void Restore() = 0;
};

}  // namespace zd::terminal
