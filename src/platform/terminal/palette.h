// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 16 PC text colours on terminals with 256, 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace zd::terminal {

enum class ColourDepth { None, Eight, Sixteen, Full };

// What the terminal can show, from ncurses' has_colors() and COLORS.
ColourDepth DepthFor(bool hasColours, int colours);

// The colour index of the xterm-256 cube or grey ramp nearest the VGA
// colour of a PC colour 0-15. Indices 0-15 are never used: the terminal's
// theme decides those.
int Xterm256Index(int pcColour);

// The ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...,
// 8-15 bright) of a PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, ...).
int AnsiIndex(int pcColour);

// How one BIOS attribute is drawn: ncurses colour numbers (-1 where the
// terminal has no colours) plus bold, reverse video and underline.
struct TermStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const TermStyle&) const = default;
};

TermStyle StyleFor(uint8_t attr, ColourDepth depth);

}  // namespace zd::terminal
