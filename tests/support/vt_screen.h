// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A small xterm-like terminal: it reads what a full-screen program sends
// and keeps the cells that leaves on the screen, so that tests and the
// benchmarks can check the picture a user would see, byte for byte parsed
// back into characters and colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd::vt {

struct VtCell {
  wchar_t ch = L' ';
  bool lineDrawing = false;  // drawn from the DEC line-drawing set
  int fg = -1;               // colour numbers, -1 the terminal's own
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const VtCell&) const = default;
};

// The cell as it looks: the text colour (and bold) of a blank that is
// neither underlined nor reversed cannot be seen and counts as none; in
// reverse video the background colour of a blank is the one hidden.
VtCell Visible(VtCell cell);

std::string Describe(const VtCell& cell);

class VtScreen {
 public:
  VtScreen(int rows, int cols);

  void Feed(std::string_view bytes);

  // Rows and columns from 0.
  const VtCell& At(int row, int col) const { return cells_[row * cols_ + col]; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool CursorVisible() const { return cursorVisible_; }
  // The text of a row from col on, count cells.
  std::wstring Text(int row, int col, int count) const;
  // Sequences it did not understand, as they came: a test that sees any
  // cannot trust the picture.
  const std::vector<std::string>& Unknown() const { return unknown_; }

 private:
  enum class State { Ground, Escape, Charset, Csi, String };
  void Print(wchar_t ch);
  void Control(char c);
  void Escape(char c);
  void Csi(char final);
  void Sgr();
  void LineFeed();
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  void EraseCells(int from, int to);  // [from, to) as indices
  int Param(std::size_t i, int otherwise) const;

  int rows_;
  int cols_;
  std::vector<VtCell> cells_;
  VtCell pen_;  // the attributes the next character gets
  int row_ = 0;
  int col_ = 0;
  bool wrapPending_ = false;
  int top_ = 0;
  int bottom_;
  bool g0Lines_ = false;
  bool g1Lines_ = false;
  bool shiftedOut_ = false;
  bool cursorVisible_ = true;
  VtCell last_;  // the last character written, for REP
  bool haveLast_ = false;
  int savedRow_ = 0;
  int savedCol_ = 0;

  State state_ = State::Ground;
  std::string sequence_;  // the escape sequence being read
  std::vector<int> params_;
  std::string utf8_;
  int utf8Left_ = 0;
  bool charsetG1_ = false;
  std::vector<std::string> unknown_;
};

}  // namespace zd::vt
