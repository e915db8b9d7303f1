// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main loop: repaint, rebuild the menu bar, run it and dispatch.
#pragma once

#include "program/app.h"

namespace zd {

// Start-up: everything the program prepares once before its main loop.
// Returns false when the kit could not reserve its window stack (the program
// then ends with exit code 1).
bool StartUp(App& app);
Continuation MainLoop(App& app);
Continuation MenuLoop(App& app);

}  // namespace zd
