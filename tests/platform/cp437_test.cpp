// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Code page 437 conversion.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

// Going from code to glyph and back means that two codes sharing one glyph would fail for at least
// one of them.
TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<unsigned char>(code)));
    // Starts as false, so the check below passes only if the call sets it.
    bool lossless = false;
    const std::string back = Cp437(utf8, &lossless);
    EXPECT_TRUE(lossless) << "code " << code;
    // Control codes come back as themselves through their glyphs.
    ASSERT_EQ(back.size(), 1u) << "code " << code;
    // Without the cast, codes from 128 up would compare as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(back[0]), code) << "code " << code;
  }
}

TEST(Cp437, GermanLettersAndBoxCharacters) {
  EXPECT_EQ(Cp437("äöüÄÖÜß"), "\x84\x94\x81\x8E\x99\x9A\xE1");
  EXPECT_EQ(Cp437("┌─┐│└┘╔═╗║╚╝▒▄▀"),
            "\xDA\xC4\xBF\xB3\xC0\xD9\xC9\xCD\xBB\xBA\xC8\xBC\xB1\xDC\xDF");
  EXPECT_EQ(Cp437("◄►"), "\x11\x10");
  EXPECT_EQ("Übertragungsprogramm"_cp[0], '\x9A');
}

TEST(Cp437, CharactersWithoutACodeAreReported) {
  // Starts as true, so the call itself has to clear it.
  bool lossless = true;
  // The three UTF-8 bytes of the euro sign become one question mark, not three.
  EXPECT_EQ(Cp437("a€b", &lossless), "a?b");
  EXPECT_FALSE(lossless);
}

TEST(Cp437, GlyphsOfControlCodesAreShownNotSent) {
  const std::string utf8 = Cp437ToUtf8("\x1b\x9b\x07");
  EXPECT_EQ(utf8, "←¢•");
}

}  // namespace
}  // namespace zd
