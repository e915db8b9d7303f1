// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Glyphs drawn for CP437 codes, with and without a UTF-8 locale.
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace zd::terminal {
namespace {

// Switches the locale for one test and back.
class LocaleGuard {
 public:
  explicit LocaleGuard(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleGuard() { std::setlocale(LC_ALL, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

TEST(Glyphs, AsciiShapesOfFramesShadesAndArrows) {
  std::string frames;
  for (const char c : Cp437("┌─┐│└┘╔═╗║╚╝├┤┬┴┼╟╢")) frames += AsciiShape(static_cast<uint8_t>(c));
  EXPECT_EQ(frames, "+-+|+++-+|+++++++++");
  std::string shapes;
  for (const char c : Cp437("░▒▓█◄►▲▼←→↑↓äÖß")) shapes += AsciiShape(static_cast<uint8_t>(c));
  EXPECT_EQ(shapes, "####<>^v<>^vaOs");
}

TEST(Glyphs, AsciiShapeIsAlwaysPrintableAscii) {
  for (int code = 0; code < 256; ++code) {
    const char shape = AsciiShape(static_cast<uint8_t>(code));
    EXPECT_GE(shape, 0x20) << "code " << code;
    EXPECT_LT(shape, 0x7F) << "code " << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(shape, code);
    }
  }
}

TEST(Glyphs, Utf8LocaleDrawsThePcGlyphs) {
  LocaleGuard locale("C.UTF-8");
  if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  const GlyphTable glyphs;
  const Glyph expected[][2] = {
      {glyphs[0x01], {L'\u263A'}},  // ☺
      {glyphs[0x11], {L'\u25C4'}},  // ◄
      {glyphs[0x84], {L'\u00E4'}},  // ä, never the C1 byte 0x84
      {glyphs[0x9B], {L'\u00A2'}},  // ¢, never a one-byte CSI
      {glyphs[0xCD], {L'\u2550'}},  // ═
      {glyphs[0xDA], {L'\u250C'}},  // ┌
      {glyphs[0x00], {L' '}},
  };
  for (const auto& [got, want] : expected) {
    EXPECT_EQ(got, want) << int(got.ch);
  }
  EXPECT_EQ(glyphs.Spelling(0x84), nullptr) << "an umlaut that can be shown is not spelled";
}

// In the C locale (over SSH, in containers) frames, shades, arrows and the
// button shadows come from the terminal's line-drawing set, as dialog draws
// them; everything else is plain ASCII.
TEST(Glyphs, PlainLocaleDrawsLinesFromTheAlternateSet) {
  LocaleGuard locale("C");
  ASSERT_TRUE(locale.ok());
  const GlyphTable glyphs;
  for (int code = 0; code < 256; ++code) {
    EXPECT_LT(glyphs[static_cast<uint8_t>(code)].ch, 0x7F) << "code " << code;
  }
  std::string letters;
  for (const char c : Cp437("┌─┐│└┘╔═╗║╚╝├┤┬┴┼▒►◄▲▼▄▀")) {
    const Glyph glyph = glyphs[static_cast<uint8_t>(c)];
    EXPECT_TRUE(glyph.acs) << "code " << int(static_cast<uint8_t>(c));
    letters += static_cast<char>(glyph.ch);
  }
  EXPECT_EQ(letters, "lqkxmjlqkxmjtuwvna+,-.so");
  EXPECT_EQ(glyphs['A'], (Glyph{L'A', false}));
  EXPECT_EQ(glyphs[0x84], (Glyph{L'a', false}));
  EXPECT_EQ(glyphs[0x82], (Glyph{L'e', false}));  // é has no spelling: its base letter
  EXPECT_EQ(std::string(glyphs.Spelling(0x9A)), "Ue");
  EXPECT_EQ(std::string(glyphs.Spelling(0xE1)), "ss");
  EXPECT_EQ(glyphs.Spelling(0x82), nullptr);
}

// One row of cells in one colour, text from column 1.
std::array<Cell, Screen::kCols> Row(const std::string& utf8, uint8_t attr = 0x70) {
  std::array<Cell, Screen::kCols> row;
  row.fill({' ', attr});
  const std::string text = Cp437(utf8);
  for (std::size_t i = 0; i < text.size() && i < row.size(); ++i) {
    row[i] = {static_cast<uint8_t>(text[i]), attr};
  }
  return row;
}

std::string Text(const ShownRow& shown, int from, int length) {
  std::string text;
  for (int col = from; col < from + length; ++col)
    text += static_cast<char>(shown.cells[col].glyph.ch);
  return text;
}

TEST(Glyphs, PlainLocaleSpellsUmlautsInTheRoomOfABlank) {
  LocaleGuard locale("C");
  ASSERT_TRUE(locale.ok());
  const GlyphTable glyphs;
  struct Case {
    std::string cells;  // as stored on the screen
    std::string shown;  // as drawn
  };
  const Case cases[] = {
      {"Übertragungsprogramm :  Noten auf Kordelagriffe  |",
       "Uebertragungsprogramm : Noten auf Kordelagriffe  |"},
      {"│ Lied hinzufügen   │", "x Lied hinzufuegen  x"},
      {"für Köln und Öl  x", "fuer Koeln und Oel x"},  // three, each takes a blank
      {"Grüße  x", "Gruesse x"},
      {"│hinzufügen│",
       "x"
       "hinzufugen"
       "x"},  // no room: the bare vowel
      {"ä ä  x", "ae ae x"},
  };
  for (const Case& c : cases) {
    const auto cells = Row(c.cells);
    const ShownRow shown = LayOutRow(cells.data(), glyphs);
    // A frame is drawn as its letter of the alternate set ('x' for │).
    EXPECT_EQ(Text(shown, 0, static_cast<int>(c.shown.size())), c.shown) << c.cells;
    // Beyond the text nothing moves.
    EXPECT_EQ(Text(shown, 60, 20), std::string(20, ' ')) << c.cells;
  }
}

TEST(Glyphs, SpellingKeepsColoursFramesAndTheCursorColumn) {
  LocaleGuard locale("C");
  ASSERT_TRUE(locale.ok());
  const GlyphTable glyphs;
  // A field "für" in 0x1F between frames in 0x70, with blanks after it in
  // the field's colour; beyond the field a blank in another colour.
  auto cells = Row("│für  │ x");
  for (int col = 1; col <= 5; ++col) cells[col].attr = 0x1F;
  const ShownRow shown = LayOutRow(cells.data(), glyphs);
  EXPECT_EQ(Text(shown, 0, 9), "xfuer x x");
  EXPECT_EQ(shown.cells[0].attr, Colour(Fore::Black, Back::LightGrey));
  for (int col = 1; col <= 5; ++col)
    EXPECT_EQ(shown.cells[col].attr, Colour(Fore::White, Back::Blue)) << col;
  EXPECT_EQ(shown.cells[6].attr, Colour(Fore::Black, Back::LightGrey));
  EXPECT_TRUE(shown.cells[6].glyph.acs);
  // A cursor behind "für" (on the blank that was given up) stands behind "fuer".
  EXPECT_EQ(shown.column[1], 1);  // f
  EXPECT_EQ(shown.column[3], 4);  // r
  EXPECT_EQ(shown.column[4], 5);
  EXPECT_EQ(shown.column[6], 6);  // the frame stays

  // In another colour the blank is not the field's to give: bare vowel.
  auto tight = Row("│für│  ");
  for (int col = 1; col <= 3; ++col) tight[col].attr = 0x1F;
  EXPECT_EQ(Text(LayOutRow(tight.data(), glyphs), 0, 5), "xfurx");
}

}  // namespace
}  // namespace zd::terminal
