// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program on a platform: start-up, then the main loop until the
// program ends.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zd {

struct Outcome {
  int exitCode = 0;
  std::string chainPath;    // not empty: the module that was run in place of the program
  std::string errorReport;  // not empty: print to standard error once the terminal is back
};

struct App;

// Lets a test look at the program's state each time the main menu runs.
struct ProgramObserver {
  virtual ~ProgramObserver() = default;
  virtual void AtMainMenu(const App& app) = 0;
};

Outcome RunProgram(Platform& platform, ProgramObserver* observer = nullptr);

}  // namespace zd
