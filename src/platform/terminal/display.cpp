// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the cell buffer on the terminal: every cell as the wide-character
// glyph of its CP437 code, in the colours of its BIOS attribute, the screen
// centred in a larger terminal.
#include "platform/terminal/display.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/modes.h"

namespace zd::terminal {
namespace {

// DECSCUSR shapes, as the terminal's Ss capability takes them.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// The BIOS hides the cursor with bit 5 of the start line.
constexpr int kCursorHiddenBit = 0x20;

// The colours of the margin around a centred screen.
constexpr uint8_t kMarginAttr = Attr(Fore::Black, Back::Black);

}  // namespace

std::vector<std::string> FitToWidth(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t blank = line.find(' ', at);
      const std::size_t end = blank == std::string::npos ? line.size() : blank;
      if (end > at) words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    bool fits = true;
    for (const std::string& word : words) fits = fits && static_cast<int>(word.size()) <= width;
    if (!fits) continue;
    std::string row;
    for (const std::string& word : words) {
      if (!row.empty() && static_cast<int>(row.size() + 1 + word.size()) > width) {
        out.push_back(row);
        row.clear();
      }
      row += row.empty() ? word : " " + word;
    }
    if (!row.empty()) out.push_back(row);
  }
  return out;
}

TerminalScreen::TerminalScreen(ColourDepth depth, int rows, int cols, int out)
    : depth_(depth), rows_(rows), cols_(cols), out_(out), output_(TerminalCaps::FromTerminfo()) {
  output_.Forget(rows, cols);
  SetAsciiOnly(glyphs_.AsciiOnly());
}

void TerminalScreen::Resize(int rows, int cols) {
  resizeterm(rows, cols);
  rows_ = rows;
  cols_ = cols;
  RepaintAll();
}

void TerminalScreen::RepaintAll() {
  full_ = true;
  sentVisibility_ = -1;
  sentShape_ = -1;
  output_.Forget(rows_, cols_);
}

std::string TerminalScreen::ShapeReset() const {
  std::string out;
  output_.CursorShapeReset(out);
  return out;
}

void TerminalScreen::Release() {
  std::string out;
  output_.Normal(out);
  output_.ShowCursor(true, out);
  output_.MoveTo(rows_ - 1, 0, out);
  WriteOut(out, out_);
  // ncurses ends from where it thinks the cursor is: tell it. mvcur writes
  // through stdio, which would otherwise go out only at exit, after the
  // terminal is given back, and move the cursor on the user's own screen.
  mvcur(-1, -1, rows_ - 1, 0);
  std::fflush(stdout);
  RepaintAll();
}

TermCell TerminalScreen::Styled(const ShownCell& cell) const {
  TermCell styled{cell.glyph, StyleFor(cell.attr, depth_)};
  // Without underline, bold marks what would be underlined.
  if (styled.style.underline && output_.Caps().smul.empty()) {
    styled.style.underline = false;
    styled.style.bold = true;
  }
  return styled;
}

void TerminalScreen::Present() {
  std::string out;
  if (TooSmall()) {
    if (full_) DrawTooSmall(out);
    full_ = false;
    WriteOut(out, out_);
    return;
  }
  full_ = false;
  const TermCell margin = Styled({Glyph{}, kMarginAttr});
  frame_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), margin);
  std::array<Cell, kCols> line;
  int cursorCol = CursorCol();
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) line[col - 1] = Get(row, col);
    const ShownRow shown = LayOutRow(line.data(), glyphs_);
    if (row == CursorRow() && CursorCol() >= 1 && CursorCol() <= kCols) {
      cursorCol = shown.column[CursorCol() - 1] + 1;
    }
    TermCell* target = &frame_[(MarginTop() + row - 1) * cols_ + MarginLeft()];
    for (int col = 0; col < kCols; ++col) target[col] = Styled(shown.cells[col]);
  }
  output_.Frame(frame_, margin.style, out);

  const bool visible =
      CursorVisible() && !(CursorStart() & kCursorHiddenBit) && CursorStart() <= CursorEnd();
  // Sent also when the terminal's state is unknown (at start, after a
  // resize or a suspend), whichever state is wanted.
  if (sentVisibility_ != (visible ? 1 : 0)) {
    output_.ShowCursor(visible, out);
    sentVisibility_ = visible ? 1 : 0;
  }
  if (visible) {
    // A cursor over most of the cell (insert mode) is a block, a thin one
    // an underline, where the terminal can change the shape at all.
    const int shape = CursorEnd() - CursorStart() >= 3 ? kBlinkingBlock : kBlinkingUnderline;
    if (shape != sentShape_) {
      const std::size_t before = out.size();
      output_.CursorShape(shape, out);
      if (out.size() != before && !shapeChanged_) {
        shapeChanged_ = true;
        if (shapeHook_) shapeHook_();
      }
    }
    sentShape_ = shape;
    output_.MoveTo(MarginTop() + CursorRow() - 1, MarginLeft() + cursorCol - 1, out);
  }
  WriteOut(out, out_);
}

void TerminalScreen::DrawTooSmall(std::string& out) {
  // Short lines, so that they fit even a small window, in the terminal's
  // own colours; the last one is the way out, as no other key works until
  // the window is large enough.
  const std::vector<std::string> lines = FitToWidth(
      {
          "Fenster zu klein"_cp,
          "nötig "_cp + std::to_string(kCols) + "x" + std::to_string(kRows),
          "jetzt "_cp + std::to_string(cols_) + "x" + std::to_string(rows_),
          "Strg-C beendet"_cp,
      },
      cols_);
  const TermCell blank{};
  frame_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), blank);
  for (int row = 0; row < rows_ && row < static_cast<int>(lines.size()); ++row) {
    const std::string& line = lines[row];
    for (int col = 0; col < static_cast<int>(line.size()) && col < cols_; ++col) {
      frame_[row * cols_ + col].glyph = glyphs_[static_cast<uint8_t>(line[col])];
    }
  }
  output_.Frame(frame_, blank.style, out);
  output_.ShowCursor(false, out);
  sentVisibility_ = 0;
}

}  // namespace zd::terminal
