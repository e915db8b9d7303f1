// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key words of the German keyboard: typed characters, Alt combinations and
// their way back to the character.
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace zd::keys {
namespace {

TEST(Keys, CharKeyGivesTheGermanScanCode) {
  struct Case {
    uint8_t ch;
    uint16_t key;
  };
  const Case cases[] = {
      {'a', 0x1E61},      {'A', 0x1E41},  {'z', 0x157A}, {'y', 0x2C79},
      {'Y', 0x2C59},      {0x84, 0x2884},  // ä
      {0x99, 0x2799},                      // Ö
      {0xE1, 0x0CE1},                      // ß
      {'#', 0x2B23},      {'-', 0x352D},  {'@', 0x1040}, {'|', 0x567C},
      {' ', 0x3920},      {0x0D, kEnter}, {0x1B, kEsc},  {0x09, kTab},
      {0x08, kBackspace}, {0xC4, 0x00C4},  // a frame character has no key
  };
  for (const Case& c : cases) EXPECT_EQ(CharKey(c.ch), c.key) << "char " << int(c.ch);
}

TEST(Keys, AltKeysOfLettersDigitsAndSharpS) {
  EXPECT_EQ(AltKey('a'), 0x1E00);
  EXPECT_EQ(AltKey('A'), 0x1E00);
  EXPECT_EQ(AltKey('y'), 0x2C00);
  EXPECT_EQ(AltKey('z'), 0x1500);
  EXPECT_EQ(AltKey('1'), 0x7800);
  EXPECT_EQ(AltKey('9'), 0x8000);
  EXPECT_EQ(AltKey('0'), 0x8100);
  EXPECT_EQ(AltKey(0xE1), 0x8200);
  EXPECT_EQ(AltKey(0x84), 0);  // Alt+ä: the BIOS gives nothing
  EXPECT_EQ(AltKey('.'), 0);
  EXPECT_EQ(AltKey(' '), 0);
}

TEST(Keys, AltKeyCharUndoesAltKey) {
  for (int ch = 0; ch < 256; ++ch) {
    const uint16_t key = AltKey(static_cast<uint8_t>(ch));
    if (key == 0) continue;
    const uint8_t lower = ch >= 'A' && ch <= 'Z' ? static_cast<uint8_t>(ch - 'A' + 'a') : ch;
    EXPECT_EQ(AltKeyChar(key), lower) << "char " << ch;
  }
  EXPECT_EQ(AltKeyChar(kF1), 0);
  EXPECT_EQ(AltKeyChar(0x1E61), 0);  // plain a, not Alt+a
  EXPECT_EQ(AltKeyChar(kUp), 0);
}

TEST(Keys, CtrlKeysCarryTheLettersScanCode) {
  EXPECT_EQ(kCtrlY, (ScanCode(CharKey('y')) << 8) | 0x19);
  EXPECT_EQ(kCtrlC, (ScanCode(CharKey('c')) << 8) | 0x03);
}

}  // namespace
}  // namespace zd::keys
