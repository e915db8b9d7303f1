// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar's working state, kept inside the kit: the labels with their
// pull-downs, the bar row as drawn, the pull-down now open, and the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screenkit/kit.h"

namespace zd {

// A label's pull-down.
struct PullDownDef {
  static constexpr int kMaxEntries = 16;
  // False without entries: the label then has no pull-down.
  bool shown = false;
  std::string header;                // blanks included; "" writes none
  std::vector<std::string> entries;  // with their "^" marks
  int current = 1;                   // the entry current when the pull-down last closed
};

struct MenuLabel {
  std::string text;  // with its "^" mark
  PullDownDef pullDown;
  int col = 0;         // column of the first shown character
  int width = 0;       // shown characters
  uint8_t altKey = 0;  // the character Alt takes it with, 0 for none
};

struct MenuState {
  MenuResult result;
  std::vector<MenuLabel> labels;
  int row = 1;                                 // the bar's row, fixed when the bar is started
  int nextCol = 1;                             // where the next label starts
  std::array<Cell, Screen::kCols> barCells{};  // the bar row as drawn

  // The open pull-down: its label (1-based, 0 = none), the number of windows
  // that were open below it, and its rectangle.
  int openLabel = 0;
  int windowsBelow = 0;
  int top = 0, left = 0, height = 0, width = 0;
};

}  // namespace zd
