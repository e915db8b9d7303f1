// Draws the cell buffer on the terminal: every cell as the wide-character
// glyph of its CP437 code, in the colours of its BIOS attribute, the screen
// centred in a larger terminal.
#include "platform/terminal/display.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"

namespace zd::terminal {
namespace {

// DECSCUSR shapes, as the terminal's Ss capability takes them.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// The BIOS hides the cursor with bit 5 of the start line.
constexpr int kCursorHiddenBit = 0x20;

// The colours of the margin around a centred screen.
constexpr uint8_t kMarginAttr = 0x00;

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

TerminalScreen::TerminalScreen(ColourDepth depth, int rows, int cols, std::string cursorShape)
    : depth_(depth),
      rows_(rows),
      cols_(cols),
      cursorShape_(std::move(cursorShape)),
      hasUnderline_(HasCapability("smul")) {}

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
  clearok(curscr, TRUE);
}

void TerminalScreen::Present() {
  if (TooSmall()) {
    if (full_) DrawTooSmall();
    full_ = false;
    return;
  }
  bool changed = full_;
  if (full_) DrawMargin();
  std::array<Cell, kCols> line;
  int cursorCol = CursorCol();
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) line[col - 1] = Get(row, col);
    const ShownRow shown = LayOutRow(line.data(), glyphs_);
    if (row == CursorRow() && CursorCol() >= 1 && CursorCol() <= kCols) {
      cursorCol = shown.column[CursorCol() - 1] + 1;
    }
    for (int col = 1; col <= kCols; ++col) {
      const ShownCell& cell = shown.cells[col - 1];
      ShownCell& sent = sent_[(row - 1) * kCols + (col - 1)];
      if (!full_ && cell == sent) continue;
      DrawCell(row, col, cell);
      sent = cell;
      changed = true;
    }
  }
  full_ = false;
  const bool visible =
      CursorVisible() && !(CursorStart() & kCursorHiddenBit) && CursorStart() <= CursorEnd();
  if (visible != (sentVisibility_ == 1)) {
    curs_set(visible ? 1 : 0);
    sentVisibility_ = visible ? 1 : 0;
    changed = true;
  }
  if (visible) {
    // A cursor over most of the cell (insert mode) is a block, a thin one
    // an underline, where the terminal can change the shape at all.
    const int shape = CursorEnd() - CursorStart() >= 3 ? kBlinkingBlock : kBlinkingUnderline;
    if (shape != sentShape_ && !cursorShape_.empty()) {
      putp(tiparm(cursorShape_.c_str(), shape));
      changed = true;
    }
    sentShape_ = shape;
    if (changed || sentRow_ != CursorRow() || sentCol_ != cursorCol) {
      changed = true;
      sentRow_ = CursorRow();
      sentCol_ = cursorCol;
    }
  }
  if (!changed) return;
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) wmove(stdscr, MarginTop() + CursorRow() - 1, MarginLeft() + cursorCol - 1);
  wrefresh(stdscr);
}

void TerminalScreen::DrawCell(int row, int col, const ShownCell& cell) {
  const TermStyle style = StyleFor(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  // Without underline, bold marks what would be underlined.
  if (style.underline) attrs |= hasUnderline_ ? A_UNDERLINE : A_BOLD;
  wchar_t text[2] = {cell.glyph.ch, L'\0'};
  if (cell.glyph.acs) {
    // The terminal's own line-drawing character, or ncurses' ASCII stand-in
    // where the terminal has none.
    const chtype acs = NCURSES_ACS(static_cast<unsigned char>(cell.glyph.ch));
    text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
    attrs |= acs & A_ALTCHARSET;
  }
  cchar_t wide{};
  setcchar(&wide, text, attrs, PairFor(style, cell.attr), nullptr);
  mvwadd_wch(stdscr, MarginTop() + row - 1, MarginLeft() + col - 1, &wide);
}

void TerminalScreen::DrawMargin() {
  // Black, as the PC's screen around its picture, whatever the terminal's
  // own colours are.
  const TermStyle style = StyleFor(kMarginAttr, depth_);
  const wchar_t blank[2] = {L' ', L'\0'};
  cchar_t wide{};
  setcchar(&wide, blank, A_NORMAL, PairFor(style, kMarginAttr), nullptr);
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) mvwadd_wch(stdscr, row, col, &wide);
  }
}

short TerminalScreen::PairFor(const TermStyle& style, uint8_t attr) {
  if (style.fg < 0) return 0;
  // Pairs are made as attributes turn up; with 8 colours the bright
  // foregrounds share the pair of their dark twin.
  const uint8_t index = depth_ == ColourDepth::Eight ? attr & 0x77 : attr;
  if (pairs_[index] != 0) return pairs_[index];
  if (nextPair_ >= COLOR_PAIRS) return 0;  // all used: the terminal's default
  if (init_pair(nextPair_, static_cast<short>(style.fg), static_cast<short>(style.bg)) != OK) {
    return 0;
  }
  pairs_[index] = nextPair_;
  return nextPair_++;
}

void TerminalScreen::DrawTooSmall() {
  // Short lines, so that they fit even a tiny window.
  const std::string lines[] = {
      "Fenster zu klein"_cp,
      "nötig 80x25"_cp,
      "jetzt "_cp + std::to_string(cols_) + "x" + std::to_string(rows_),
  };
  werase(stdscr);
  int row = 0;
  for (const std::string& line : lines) {
    if (row >= rows_) break;
    for (int col = 0; col < static_cast<int>(line.size()) && col < cols_; ++col) {
      const wchar_t text[2] = {glyphs_[static_cast<uint8_t>(line[col])].ch, L'\0'};
      cchar_t wide{};
      setcchar(&wide, text, A_NORMAL, 0, nullptr);
      mvwadd_wch(stdscr, row, col, &wide);
    }
    ++row;
  }
  curs_set(0);
  sentVisibility_ = 0;
  leaveok(stdscr, TRUE);
  wrefresh(stdscr);
}

}  // namespace zd::terminal
