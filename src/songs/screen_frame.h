// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look every screen shares, the program's and its companion modules':
// the kit's settings and the texts of the frame (program name, home
// directory, date), prepared once at start-up. DrawScreenFrame (declared
// with the App state) repaints the frame from them.
#pragma once

#include "shell/globals.h"

namespace zd {

// Clears the screen, sets titlePrefix, titleName, homeDirectory and the date
// texts, installs the kit's hooks and assigns its settings. Returns false,
// with exitCode 1, when the kit could not reserve its window stack.
bool StartUpScreen(App& app);

}  // namespace zd
