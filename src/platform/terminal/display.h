// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The screen on a real terminal: the cell buffer drawn in the terminal's
// own sequences (from its terminfo description), only what changed since
// the last frame sent, in one write.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/screen_output.h"

namespace zd::terminal {

// The lines of a message (CP437) as they fit a window `width` cells wide:
// wrapped at blanks, and a line that has a word wider than the window is
// left out whole, so that nothing shown is a cut-off, wrong figure.
std::vector<std::string> FitToWidth(const std::vector<std::string>& lines, int width);

class TerminalScreen : public Screen {
 public:
  // ncurses must have read the terminal's description. The bytes go to
  // the file descriptor out.
  TerminalScreen(ColourDepth depth, int rows, int cols, int out);

  void Present() override;

  // The terminal is rows x cols now: everything is drawn anew.
  void Resize(int rows, int cols);
  // The terminal's contents are lost (after a suspend): draw everything anew.
  void RepaintAll();
  // Colours, attributes and the cursor back to the terminal's own, before
  // the terminal is given back.
  void Release();
  // Smaller than 80 x 25: a short message is shown instead of the screen.
  bool TooSmall() const { return rows_ < kRows || cols_ < kCols; }
  // True once the cursor's shape has been set on the terminal; the hook
  // runs when that first happens.
  bool ShapeChanged() const { return shapeChanged_; }
  void OnFirstShapeChange(std::function<void()> hook) { shapeHook_ = std::move(hook); }
  // The bytes that put the user's own cursor shape back.
  std::string ShapeReset() const;
  // A larger terminal shows the screen centred: the rows and columns of
  // margin above and left of it.
  int MarginTop() const { return (rows_ - kRows) / 2; }
  int MarginLeft() const { return (cols_ - kCols) / 2; }

 private:
  TermCell Styled(const ShownCell& cell) const;
  void DrawTooSmall(std::string& out);

  GlyphTable glyphs_;
  ColourDepth depth_;
  int rows_;
  int cols_;
  int out_;
  ScreenOutput output_;
  std::vector<TermCell> frame_;  // the whole terminal, margin included
  bool full_ = true;
  // The cursor as last sent: visibility (0 off, 1 on), shape.
  int sentVisibility_ = -1;
  int sentShape_ = -1;
  bool shapeChanged_ = false;
  std::function<void()> shapeHook_;
};

}  // namespace zd::terminal
