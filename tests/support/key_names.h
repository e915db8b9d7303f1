// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys named as tmux names them ("Enter", "M-d", "F9"), "click:ROW,COL"
// for a left click, anything else typed as text: one script that drives
// both the real program in a terminal and the headless machine.
#pragma once

#include <string>

#include "platform/headless/headless.h"

namespace zd::testing {

// Adds the key (or click, or typed text) to the machine's script.
void AddNamedKey(headless::HeadlessInput& input, const std::string& name);

}  // namespace zd::testing
