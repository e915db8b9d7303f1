// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar's working state, kept inside the kit: the labels with their
// parsed pull-downs, the bar row as drawn, and the pull-down now open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zd {

// A pull-down as its definition text describes it:
// "{" "dh" "[" header "]" entry ":" entry ":" ... "}".
struct PullDownDef {
  static constexpr int kMaxEntries = 16;
  // False for an empty or malformed definition: the label then has no
  // pull-down.
  bool shown = false;
  std::string header;                // blanks included; "" writes none
  std::vector<std::string> entries;  // with their "^" marks, without ":"
  int current = 1;                   // the entry current when the pull-down last closed
};

PullDownDef ParsePullDown(const std::string& definition);

struct MenuLabel {
  std::string text;        // with its "^" mark
  std::string definition;  // as the program gave it
  PullDownDef pullDown;
  int col = 0;         // column of the first shown character
  int width = 0;       // shown characters
  uint8_t altKey = 0;  // the character Alt takes it with, 0 for none
};

struct MenuState {
  int16_t* result = nullptr;  // element 0; element 1 follows it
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
