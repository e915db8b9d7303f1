// Draws the cell buffer on the terminal: every cell as the wide-character
// glyph of its CP437 code, in the colours of its BIOS attribute.
#include "platform/terminal/display.h"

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
constexpr uint8_t kMarginAttr = 0x00;

}  // namespace

TerminalScreen::TerminalScreen(ColourDepth depth, int rows, int cols, int out)
    : depth_(depth), rows_(rows), cols_(cols), out_(out), output_(TerminalCaps::FromTerminfo()) {
  output_.Forget(rows, cols);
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

void TerminalScreen::Release() {
  std::string out;
  output_.Normal(out);
  output_.ShowCursor(true, out);
  output_.MoveTo(rows_ - 1, 0, out);
  WriteOut(out, out_);
  // ncurses ends from where it thinks the cursor is: tell it.
  mvcur(-1, -1, rows_ - 1, 0);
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
    if (shape != sentShape_) output_.CursorShape(shape, out);
    sentShape_ = shape;
    output_.MoveTo(MarginTop() + CursorRow() - 1, MarginLeft() + cursorCol - 1, out);
  }
  WriteOut(out, out_);
}

void TerminalScreen::DrawTooSmall(std::string& out) {
  // Short lines, so that they fit even a tiny window, in the terminal's
  // own colours.
  const std::string lines[] = {
      "Fenster zu klein"_cp,
      "nötig 80x25"_cp,
      "jetzt "_cp + std::to_string(cols_) + "x" + std::to_string(rows_),
  };
  const TermCell blank{};
  frame_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), blank);
  for (int row = 0; row < rows_ && row < 3; ++row) {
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
