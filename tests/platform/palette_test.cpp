// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PC colours on terminals of each colour depth.
#include "platform/terminal/palette.h"

#include <gtest/gtest.h>

namespace zd::terminal {
namespace {

TEST(Palette, Xterm256IndicesNearestTheVgaColours) {
  // Worked out from the VGA palette and the xterm cube/grey levels:
  // 0xAA is nearest cube level 175, 0x55 level 95; light grey #AAAAAA is
  // nearer grey 168 (248) than cube 175 (145), dark grey nearer grey 88.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(Xterm256Index(pc), expected[pc]) << "PC colour " << pc;
    EXPECT_GE(Xterm256Index(pc), 16) << "the theme's colours 0-15 are never used";
  }
}

TEST(Palette, AnsiOrderSwapsRedAndBlue) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiIndex(pc), expected[pc]) << "PC colour " << pc;
}

TEST(Palette, StyleOfAnAttributeAtEachDepth) {
  struct Case {
    uint8_t attr;
    ColourDepth depth;
    TermStyle style;
  };
  const Case cases[] = {
      {0x1E, ColourDepth::Full, {227, 19, false, false}},   // yellow on blue
      {0x4E, ColourDepth::Sixteen, {11, 1, false, false}},  // yellow on red
      {0x30, ColourDepth::Sixteen, {0, 6, false, false}},   // black on cyan
      {0x1E, ColourDepth::Eight, {3, 4, true, false}},      // brown + bold on blue
      {0x71, ColourDepth::Eight, {4, 7, false, false}},     // blue on light grey
      {0x07, ColourDepth::None, {-1, -1, false, false}},
      {0x70, ColourDepth::None, {-1, -1, false, true}},
      {0x1F, ColourDepth::None, {-1, -1, true, true}},
      {0x74, ColourDepth::None, {-1, -1, false, true, true}},  // red on grey: underlined
      {0x0F, ColourDepth::None, {-1, -1, true, false}},
      {0x0B, ColourDepth::None, {-1, -1, true, false}},  // the desktop: no underline
  };
  for (const Case& c : cases) {
    const TermStyle got = StyleFor(c.attr, c.depth);
    EXPECT_EQ(got, c.style) << "attribute " << int(c.attr) << " depth " << int(c.depth) << ": "
                            << got.fg << "/" << got.bg << " bold " << got.bold;
  }
}

// Without colours (vt100, vt220, xterm-mono) every hotkey letter must differ
// from the text around it, and the current button of a question from the
// others, or the user cannot see them.
TEST(Palette, MonochromeKeepsHotkeysAndTheCurrentButtonVisible) {
  struct Pair {
    uint8_t text;
    uint8_t marked;
    const char* what;
  };
  const Pair pairs[] = {
      {0x70, 0x74, "menu bar label and its hotkey"},
      {0x70, 0x0F, "menu bar label and the highlighted one"},
      {0x0F, 0x74, "highlighted pull-down entry and a hotkey"},
      {0x20, 0x2E, "push button and its hotkey"},
      {0x20, 0x2F, "push button and the current one"},
      {0x2F, 0x2E, "current button and its hotkey"},
      {0x30, 0x3E, "choice and its hotkey"},
      {0x30, 0x3F, "choice and the selected one"},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NE(StyleFor(pair.text, ColourDepth::None), StyleFor(pair.marked, ColourDepth::None))
        << pair.what;
  }
}

TEST(Palette, DepthFromTheTerminal) {
  EXPECT_EQ(DepthFor(true, 256), ColourDepth::Full);
  EXPECT_EQ(DepthFor(true, 16777216), ColourDepth::Full);
  EXPECT_EQ(DepthFor(true, 16), ColourDepth::Sixteen);
  EXPECT_EQ(DepthFor(true, 88), ColourDepth::Sixteen);
  EXPECT_EQ(DepthFor(true, 8), ColourDepth::Eight);
  EXPECT_EQ(DepthFor(false, 256), ColourDepth::None);
}

}  // namespace
}  // namespace zd::terminal
