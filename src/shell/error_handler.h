// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of every run-time error: the error box, then the end of the program.
#pragma once

#include "program/app.h"

namespace zd {

// How long the error box stays when nobody presses a key.
inline constexpr Ticks kErrorBoxTicks = 91;  // 5 seconds

// Shows the error box for the error number and prepares the end of the
// program (exit code and the report for standard error). The box stays
// until a key or a click, or kErrorBoxTicks; not at all when the terminal
// is gone (terminalGone), as nobody could see it.
void ShowRunTimeError(App& app, int errorNumber, bool terminalGone = false);

}  // namespace zd
