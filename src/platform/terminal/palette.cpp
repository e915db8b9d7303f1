// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Maps PC text colours to terminal colours without redefining the
// terminal's palette: terminals often keep such changes after we end.
#include "platform/terminal/palette.h"

#include <array>

namespace zd::terminal {
namespace {

struct Rgb {
  int r, g, b;
};

// The VGA text palette, in PC order (brown is #AA5500, not dark yellow).
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The fixed part of the xterm-256 palette: a 6x6x6 cube from index 16 and
// 24 greys from index 232.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreyCount = 24;

constexpr Rgb XtermColour(int index) {
  if (index >= kGreyStart) {
    const int v = 8 + 10 * (index - kGreyStart);
    return {v, v, v};
  }
  const int i = index - kCubeStart;
  return {kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]};
}

constexpr int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

constexpr int Nearest(Rgb want) {
  int best = kCubeStart;
  for (int index = kCubeStart; index < kGreyStart + kGreyCount; ++index) {
    if (Distance(XtermColour(index), want) < Distance(XtermColour(best), want)) best = index;
  }
  return best;
}

constexpr std::array<int, 16> NearestTable() {
  std::array<int, 16> table{};
  for (int i = 0; i < 16; ++i) table[i] = Nearest(kVga[i]);
  return table;
}

constexpr std::array<int, 16> kXterm = NearestTable();

// PC colour bits are blue 1, green 2, red 4; ANSI ones red 1, green 2, blue 4.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ColourDepth DepthFor(bool hasColours, int colours) {
  if (!hasColours || colours < 8) return ColourDepth::None;
  if (colours >= 256) return ColourDepth::Full;
  if (colours >= 16) return ColourDepth::Sixteen;
  return ColourDepth::Eight;
}

int Xterm256Index(int pcColour) {
  return kXterm[pcColour & 15];
}

int AnsiIndex(int pcColour) {
  return kAnsi[pcColour & 7] + (pcColour & 8);
}

TermStyle StyleFor(uint8_t attr, ColourDepth depth) {
  const int fg = attr & 15;
  const int bg = attr >> 4;
  switch (depth) {
    case ColourDepth::Full:
      return {Xterm256Index(fg), Xterm256Index(bg)};
    case ColourDepth::Sixteen:
      return {AnsiIndex(fg), AnsiIndex(bg)};
    case ColourDepth::Eight:
      // No bright colours: bold brightens the text; the program never asks
      // for a bright background.
      return {AnsiIndex(fg & 7), AnsiIndex(bg & 7), (fg & 8) != 0};
    case ColourDepth::None:
      break;
  }
  // Light on dark is normal video, a light background reverse video. Text
  // in a colour of its own on a coloured background (the red and yellow
  // hotkey letters, a title) is underlined, so that it stands out without
  // colours too; the desktop's shading on black is not.
  const bool reverse = (bg & 7) != 0;
  const bool coloured = (fg & 7) != 0 && (fg & 7) != 7;
  return {-1, -1, (fg & 8) != 0, reverse, reverse && coloured};
}

}  // namespace zd::terminal
