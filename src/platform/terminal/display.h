// The screen on a real terminal: the cell buffer drawn with ncursesw, only
// what changed since the last frame sent.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"

namespace zd::terminal {

class TerminalScreen : public Screen {
 public:
  // ncurses must be running. cursorShape: the terminal's Ss capability for
  // the cursor's shape, empty when it has none.
  TerminalScreen(ColourDepth depth, int rows, int cols, std::string cursorShape);

  void Present() override;

  // The terminal is rows x cols now: everything is drawn anew.
  void Resize(int rows, int cols);
  // The terminal's contents are lost (after a suspend): draw everything anew.
  void RepaintAll();
  // Smaller than 80 x 25: a short message is shown instead of the screen.
  bool TooSmall() const { return rows_ < kRows || cols_ < kCols; }
  // A larger terminal shows the screen centred: the rows and columns of
  // margin above and left of it.
  int MarginTop() const { return (rows_ - kRows) / 2; }
  int MarginLeft() const { return (cols_ - kCols) / 2; }

 private:
  void DrawCell(int row, int col, const ShownCell& cell);
  void DrawMargin();
  void DrawTooSmall();
  short PairFor(const TermStyle& style, uint8_t attr);

  GlyphTable glyphs_;
  ColourDepth depth_;
  int rows_;
  int cols_;
  std::string cursorShape_;
  bool hasUnderline_;
  std::array<ShownCell, kRows * kCols> sent_{};
  bool full_ = true;
  std::array<short, 256> pairs_{};  // 0 = not made yet
  short nextPair_ = 1;
  // The cursor as last sent: visibility (0 off, 1 on), shape, place.
  int sentVisibility_ = -1;
  int sentShape_ = -1;
  int sentRow_ = 0;
  int sentCol_ = 0;
};

}  // namespace zd::terminal
