// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Glyphs for the screen cells. A CP437 byte is never sent as it is: 0x84,
// 0x9A and 0x9B would reach the terminal as C1 control codes.
#include "platform/terminal/glyphs.h"

#include <algorithm>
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

// CP437 codes that the terminal's alternate character set can draw, with
// the letter ncurses names it by (ACS_HLINE is 'q', ...). The set has no
// double lines, so they are drawn single; ncurses itself falls back to
// ASCII for letters the terminal lacks.
struct AcsCode {
  uint8_t code;
  char letter;
};
constexpr AcsCode kAcsCodes[] = {
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},  // ─ ═ │ ║
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},  // ┌ ╔ ╒ ╓
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},  // ┐ ╗ ╕ ╖
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},  // └ ╚ ╘ ╙
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},  // ┘ ╝ ╛ ╜
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},  // ├ ╠ ╞ ╟
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},  // ┤ ╣ ╡ ╢
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},  // ┬ ╦ ╤ ╥
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},  // ┴ ╩ ╧ ╨
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},  // ┼ ╬ ╪ ╫
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},  // ░ ▒ ▓ █
    {0xDC, 's'}, {0xDF, 'o'},  // ▄ ▀ (button shadows): low and high line
    {0x10, '+'}, {0x11, ','}, {0x1E, '-'}, {0x1F, '.'},  // ► ◄ ▲ ▼
    {0x1A, '+'}, {0x1B, ','}, {0x18, '-'}, {0x19, '.'},  // → ← ↑ ↓
    {0x04, '`'}, {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'},  // ♦ • ∙ ·
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},  // ° ± ≤ ≥ π £
};

// The German letters that can be spelled when they cannot be shown.
struct Spelled {
  uint8_t code;
  const char* letters;
};
constexpr Spelled kSpellings[] = {
    {0x84, "ae"}, {0x94, "oe"}, {0x81, "ue"}, {0x8E, "Ae"},
    {0x99, "Oe"}, {0x9A, "Ue"}, {0xE1, "ss"},
};

// True when the locale's character set has the character and it takes one
// cell, so that drawing it keeps the columns in place.
bool Drawable(wchar_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(bytes, ch, &state) == static_cast<std::size_t>(-1)) return false;
  return wcwidth(ch) == 1;
}

constexpr uint8_t kBlank = ' ';

// Lines, shades and blocks: the frames of windows and fields.
bool IsFrame(uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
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
      glyphs_[code] = {glyph, false};
    } else {
      glyphs_[code] = {static_cast<wchar_t>(AsciiShape(c)), false};
    }
  }
  for (const AcsCode& acs : kAcsCodes) {
    Glyph& glyph = glyphs_[acs.code];
    if (glyph.ch < 0x80 && glyph.ch == static_cast<wchar_t>(AsciiShape(acs.code))) {
      glyph = {static_cast<wchar_t>(acs.letter), true};
    }
  }
}

const char* GlyphTable::Spelling(uint8_t code) const {
  for (const Spelled& spelled : kSpellings) {
    if (spelled.code == code && glyphs_[code].ch < 0x80) return spelled.letters;
  }
  return nullptr;
}

ShownRow LayOutRow(const Cell* cells, const GlyphTable& glyphs) {
  constexpr int n = Screen::kCols;
  // The row as it will be drawn, each entry with the column it came from
  // (-1 for the second letter of a spelling).
  struct Entry {
    ShownCell shown;
    uint8_t code;
    int from;
  };
  std::array<Entry, n> work;
  for (int col = 0; col < n; ++col)
    work[col] = {{glyphs[cells[col].ch], cells[col].attr}, cells[col].ch, col};
  ShownRow row;
  for (int col = 0; col < n; ++col) row.column[col] = col;

  const auto isBlank = [&](int k, uint8_t attr) {
    return work[k].from >= 0 && work[k].code == kBlank && work[k].shown.attr == attr;
  };
  for (int col = 0; col + 1 < n; ++col) {
    const char* letters = glyphs.Spelling(work[col].code);
    if (letters == nullptr || work[col].from < 0) continue;
    const uint8_t attr = work[col].shown.attr;
    int room = -1;
    for (int k = col + 1; k < n && room < 0; ++k) {
      if (IsFrame(work[k].code)) break;  // frames never move
      if (isBlank(k, attr) && (k + 1 == n || isBlank(k + 1, attr))) room = k;
    }
    if (room < 0) continue;  // no room: the bare vowel stays
    // The blank given up: a cursor on it goes behind the moved text.
    row.column[work[room].from] = std::min(room + 1, n - 1);
    for (int k = room; k > col + 1; --k) work[k] = work[k - 1];
    work[col].shown.glyph = {static_cast<wchar_t>(letters[0]), false};
    work[col + 1] = {{{static_cast<wchar_t>(letters[1]), false}, attr}, 0, -1};
    ++col;
  }
  for (int col = 0; col < n; ++col) {
    row.cells[col] = work[col].shown;
    if (work[col].from >= 0) row.column[work[col].from] = col;
  }
  return row;
}

}  // namespace zd::terminal
