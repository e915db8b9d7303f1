// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cell by cell: the character (or line-drawing letter) and what shows of
// its colours and attributes.
#include "screen_compare.h"

#include <array>

namespace zd::bench {
namespace {

vt::VtCell Expected(const terminal::ShownCell& cell, const TerminalLook& look) {
  terminal::TermStyle style = terminal::StyleFor(cell.attr, look.depth);
  // On a terminal without underline, bold is expected in its place. An underlined cell then counts
  // as different unless it arrives bold.
  if (style.underline && !look.underline) {
    style.underline = false;
    style.bold = true;
  }
  vt::VtCell expected;
  expected.ch = cell.glyph.ch;
  expected.lineDrawing = cell.glyph.acs;
  expected.fg = style.fg;
  expected.bg = style.bg;
  expected.bold = style.bold;
  expected.underline = style.underline;
  expected.reverse = style.reverse;
  return expected;
}

}  // namespace

Difference CompareScreen(const vt::VtScreen& shown, const Frame& frame, const TerminalLook& look,
                         const terminal::GlyphTable& glyphs) {
  // Integer division puts the odd line below or to the right: 30 rows give top 2, with 3 rows
  // under the 25.
  const int top = (shown.Rows() - Screen::kRows) / 2;
  const int left = (shown.Cols() - Screen::kCols) / 2;
  const vt::VtCell margin = vt::Visible(Expected({terminal::Glyph{}, 0x00}, look));
  Difference difference;
  for (int row = 0; row < shown.Rows(); ++row) {
    const bool inside = row >= top && row < top + Screen::kRows;
    terminal::ShownRow laidOut{};
    // Laid out once per row, since the call takes the row's first cell and yields all its columns.
    if (inside) laidOut = terminal::LayOutRow(&frame[(row - top) * Screen::kCols], glyphs);
    for (int col = 0; col < shown.Cols(); ++col) {
      vt::VtCell want = margin;
      if (inside && col >= left && col < left + Screen::kCols) {
        want = vt::Visible(Expected(laidOut.cells[col - left], look));
      }
      // Both sides pass through Visible before they are compared, so want and got must be reduced
      // alike.
      const vt::VtCell got = vt::Visible(shown.At(row, col));
      if (got == want) continue;
      // Only the first mismatch is described. Its position counts from 1 in the whole terminal, so
      // with top 2 the frame's first row is reported as row 3.
      if (difference.cells++ == 0) {
        difference.first = "row " + std::to_string(row + 1) + " column " + std::to_string(col + 1) +
                           ": " + vt::Describe(got) + " instead of " + vt::Describe(want);
      }
    }
  }
  return difference;
}

}  // namespace zd::bench
