// Glyphs for the screen cells. A CP437 byte is never sent as it is: 0x84,
// 0x9A and 0x9B would reach the terminal as C1 control codes.
#include "platform/terminal/glyphs.h"

#include <climits>
#include <cwchar>

#include "platform/cp437.h"

namespace zd::terminal {
namespace {

// ASCII shapes of 0x00-0x1F (the PC's symbols: smileys, suits, notes, arrows).
constexpr char kLowShapes[] = " oo*****ooooodd*><|!PS-|^v><L-^v";
// ASCII shapes of 0x80-0xFF: accented letters, then frames and blocks, then
// Greek letters and mathematical signs.
constexpr char kHighShapes[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#_||-"
    "asGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(sizeof(kLowShapes) == 0x20 + 1 && sizeof(kHighShapes) == 0x80 + 1);

// True when the locale's character set has the character and it takes one
// cell, so that drawing it keeps the columns in place.
bool Drawable(wchar_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(bytes, ch, &state) == static_cast<std::size_t>(-1)) return false;
  return wcwidth(ch) == 1;
}

}  // namespace

char AsciiShape(uint8_t code) {
  if (code < 0x20) return kLowShapes[code];
  if (code == 0x7F) return '^';  // ⌂
  if (code < 0x80) return static_cast<char>(code);
  return kHighShapes[code - 0x80];
}

GlyphTable::GlyphTable() {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(c));
    const bool plainAscii = code >= 0x20 && code < 0x7F;
    if (plainAscii || Drawable(glyph)) {
      glyphs_[code] = glyph;
    } else {
      glyphs_[code] = static_cast<wchar_t>(AsciiShape(c));
    }
  }
}

}  // namespace zd::terminal
