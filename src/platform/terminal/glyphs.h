// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The character drawn for each CP437 code: its Unicode glyph, or, where the
// terminal's character set cannot show it, a line-drawing character of the
// terminal's alternate set or an ASCII shape.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace zd::terminal {

// The ASCII stand-in of a CP437 code: + - | for frames, # for shades and
// blocks, < > ^ v for arrows, the base letter for accented ones.
char AsciiShape(uint8_t code);

// One cell as it goes to the terminal. acs: ch is the letter of a character
// of the terminal's alternate (line-drawing) set, as ncurses' ACS_ names it.
struct Glyph {
  wchar_t ch = L' ';
  bool acs = false;
  bool operator==(const Glyph&) const = default;
};

class GlyphTable {
 public:
  // For the locale set now (after setlocale): every glyph the locale cannot
  // encode, or that would take two cells, is drawn from the alternate set
  // (frames, shades, arrows) or as its ASCII shape.
  GlyphTable();
  Glyph operator[](uint8_t code) const { return glyphs_[code]; }
  // "ae" for ä and so on where the locale cannot show the umlaut; nullptr
  // where the glyph itself is drawn.
  const char* Spelling(uint8_t code) const;
  // True when the locale has no block glyphs at all: the terminal shows
  // ASCII (and its line-drawing set) only.
  bool AsciiOnly() const { return glyphs_[kLowerHalfBlock].ch < 0x80; }

 private:
  static constexpr uint8_t kLowerHalfBlock = 0xDC;
  std::array<Glyph, 256> glyphs_{};
};

// A cell as drawn: glyph and attribute.
struct ShownCell {
  Glyph glyph;
  uint8_t attr = Attr(Fore::LightGrey, Back::Black);
  bool operator==(const ShownCell&) const = default;
};

struct ShownRow {
  std::array<ShownCell, Screen::kCols> cells;
  // The column (from 0) at which each cell of the row is drawn.
  std::array<int, Screen::kCols> column;
};

// Lays one screen row out as it is drawn. An umlaut the locale cannot show
// is spelled with two letters ("ue"); the letter after it takes the room of
// the next blank that stands before another blank (or ends the row), in
// the umlaut's colours, so that frames and fields stay where they are. Only
// where no such blank exists is the bare vowel drawn.
ShownRow LayOutRow(const Cell* cells, const GlyphTable& glyphs);

}  // namespace zd::terminal
