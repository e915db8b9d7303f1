// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a key changes on the screen, found by running the same keys on the
// headless machine: the yardstick for the bytes a terminal receives.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace zd::bench {

// The 25 x 80 cells of a screen, row by row.
using Frame = std::vector<Cell>;

struct ScreenChange {
  int cells = 0;       // cells whose character or colour changed
  int glyphBytes = 0;  // the UTF-8 bytes of those cells' characters
  Frame frame;         // the screen after the key
};

struct HeadlessRun {
  Frame start;                        // the screen before the first key
  std::vector<ScreenChange> changes;  // one entry per key name
};

// Key names: tmux names, "M-d", "click:ROW,COL", or text. locale: the one
// the real program runs in (it decides the weekday's language).
HeadlessRun HeadlessChanges(const std::vector<std::string>& keyNames, const std::string& locale);

}  // namespace zd::bench
