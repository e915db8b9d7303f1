// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look every screen shares, the program's and its companion modules':
// the kit's settings and the texts of the frame (program name, home
// directory, date), prepared once at start-up, and the frame painted from
// them.
#pragma once

#include <string>

#include "screenkit/screen_context.h"

namespace zd {

// Clears the screen, sets titlePrefix, titleName, homeDirectory and the date
// texts, installs the kit's hooks and assigns its settings. Returns false
// when the kit could not reserve its window stack (the program then ends
// with exit code 1).
bool StartUpScreen(ScreenContext& app);

// Repaints desktop, title rows, date and status row. The status row shows
// statusLabel and beside it statusBox in a box of its own; it stays blank
// when statusBox is empty.
void DrawScreenFrame(ScreenContext& app, const std::string& statusLabel = "",
                     const std::string& statusBox = "");

}  // namespace zd
