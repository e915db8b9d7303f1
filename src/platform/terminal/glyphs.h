// The character drawn for each CP437 code: its Unicode glyph, or an ASCII
// shape where the terminal's character set cannot show it.
#pragma once

#include <array>
#include <cstdint>

namespace zd::terminal {

// The ASCII stand-in of a CP437 code: + - | for frames, # for shades and
// blocks, < > ^ v for arrows, the base letter for accented ones.
char AsciiShape(uint8_t code);

class GlyphTable {
 public:
  // For the locale set now (after setlocale): every glyph the locale cannot
  // encode, or that would take two cells, is drawn as its ASCII shape.
  GlyphTable();
  wchar_t operator[](uint8_t code) const { return glyphs_[code]; }

 private:
  std::array<wchar_t, 256> glyphs_{};
};

}  // namespace zd::terminal
