// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal's side of the sequences: cursor movement, erasing, scroll
// regions, SGR colours (8, 16 and 256), the DEC line-drawing set, UTF-8.
#include "vt_screen.h"

#include <algorithm>
#include <sstream>

namespace zd::vt {

// Plays the terminal for a stream of output bytes and keeps the resulting grid of cells. Feed
// takes the bytes through a state machine whose state lives in members, so a sequence or character
// may be split between two calls. Plain characters go to Print, controls to Control, and finished
// sequences to Escape or Csi, which move the cursor, erase and scroll. Sgr changes only pen_,
// which Print copies into each cell it writes. A control or sequence without a case of its own is
// collected in unknown_.
VtCell Visible(VtCell cell) {
  if (cell.ch != L' ' || cell.lineDrawing || cell.underline) return cell;
  // A reversed blank is painted in its foreground colour, so its background can't be seen; in an
  // ordinary blank it is the foreground and bold that can't. Levelling them lets blanks that look
  // alike compare equal.
  if (cell.reverse) {
    cell.bg = -1;
  } else {
    cell.fg = -1;
    cell.bold = false;
  }
  return cell;
}

std::string Describe(const VtCell& cell) {
  std::ostringstream out;
  // A bold A in colours 7 on 0 reads "U+41 7/0 bold". Hex is switched off again before the
  // colours.
  out << "U+" << std::hex << static_cast<int>(cell.ch) << std::dec << " " << cell.fg << "/"
      << cell.bg << (cell.lineDrawing ? " lines" : "") << (cell.bold ? " bold" : "")
      << (cell.underline ? " underline" : "") << (cell.reverse ? " reverse" : "");
  return out.str();
}

// Cells lie row after row in one vector, (row, col) at row * cols + col, counted from 0. bottom_
// is the last row inside the scroll region, not one past it.
VtScreen::VtScreen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)), bottom_(rows - 1) {}

std::wstring VtScreen::Text(int row, int col, int count) const {
  std::wstring text;
  // Stops at the right edge, so the text can be shorter than count.
  for (int i = col; i < col + count && i < cols_; ++i) text += At(row, i).ch;
  return text;
}

void VtScreen::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        if (utf8Left_ > 0) {
          utf8_ += c;
          if (--utf8Left_ == 0) {
            // Decode the whole character.
            const auto first = static_cast<unsigned char>(utf8_[0]);
            // The first byte keeps 5, 4 or 3 bits depending on the length, and each further byte
            // adds 6. E2 94 80 goes 0x02, 0x94, 0x2500.
            wchar_t ch = first & (utf8_.size() == 2 ? 0x1F : utf8_.size() == 3 ? 0x0F : 0x07);
            for (std::size_t i = 1; i < utf8_.size(); ++i) {
              ch = static_cast<wchar_t>((ch << 6) | (static_cast<unsigned char>(utf8_[i]) & 0x3F));
            }
            Print(ch);
            // As tmux: only a plain ASCII character can be repeated.
            haveLast_ = false;
          }
        } else if (b == 0x1B) {
          state_ = State::Escape;
          sequence_ = "\x1b";
        } else if (b < 0x20 || b == 0x7F) {
          haveLast_ = false;
          Control(c);
        } else if (b < 0x80) {
          Print(static_cast<wchar_t>(b));
        } else {
          utf8_ = std::string(1, c);
          // The first byte tells how many are still to come: C3 one, E2 two, F0 three.
          utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        }
        break;
      case State::Escape:
        sequence_ += c;
        if (c == '[') {
          state_ = State::Csi;
          params_.clear();
        } else if (c == '(' || c == ')') {
          // ESC ( sets G0 and ESC ) sets G1. The next byte chooses the set: '0' is line drawing,
          // another byte plain text.
          charsetG1_ = c == ')';
          state_ = State::Charset;
        } else if (c == ']' || c == 'P' || c == '_' || c == '^') {
          state_ = State::String;
        } else {
          state_ = State::Ground;
          Escape(c);
        }
        // A sequence ends what REP could repeat (a CSI once it is carried
        // out, as REP itself needs the character before it).
        if (c != '[') haveLast_ = false;
        break;
      case State::Charset:
        (charsetG1_ ? g1Lines_ : g0Lines_) = c == '0';
        state_ = State::Ground;
        break;
      case State::Csi:
        sequence_ += c;
        // Digits, semicolons, private markers and the space all lie below 0x40, so the first byte
        // in this range is the final one.
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          Csi(c);
          haveLast_ = false;
        }
        break;
      case State::String:
        // OSC, DCS and the like end with BEL or ESC backslash; nothing of
        // them lands on the screen.
        sequence_ += c;
        if (b == 0x07 ||
            (sequence_.size() >= 2 && sequence_.substr(sequence_.size() - 2) == "\x1b\\")) {
          state_ = State::Ground;
        }
        break;
    }
  }
}

void VtScreen::Print(wchar_t ch) {
  // The wrap is put off until another character comes. On 80 columns the 80th character leaves the
  // cursor in its row, so filling the bottom right corner doesn't scroll the screen.
  if (wrapPending_) {
    col_ = 0;
    LineFeed();
    wrapPending_ = false;
  }
  VtCell cell = pen_;
  cell.ch = ch;
  const bool lines = shiftedOut_ ? g1Lines_ : g0Lines_;
  // The cell keeps the code as sent: a line-drawing 'q' is stored as 'q' with the flag set, not as
  // the line's Unicode character.
  cell.lineDrawing = lines && ch >= 0x5F && ch <= 0x7E;
  cells_[row_ * cols_ + col_] = cell;
  last_ = cell;
  haveLast_ = true;
  if (col_ == cols_ - 1) {
    wrapPending_ = true;
  } else {
    ++col_;
  }
}

void VtScreen::Control(char c) {
  switch (c) {
    case '\r':
      col_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      LineFeed();
      wrapPending_ = false;
      break;
    case '\b':
      if (col_ > 0) --col_;
      wrapPending_ = false;
      break;
    case '\x0e':
      shiftedOut_ = true;
      break;
    case '\x0f':
      shiftedOut_ = false;
      break;
    case '\a':
      break;
    default:
      unknown_.push_back(std::string(1, c));
  }
}

// Scrolls only from the region's last row. Below the region the cursor moves down and then stays
// on the screen's last row; the column is left to the caller.
void VtScreen::LineFeed() {
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

// top and bottom both belong to the region. One row moves per turn, so a count beyond the region's
// height just leaves it blank.
void VtScreen::ScrollUp(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    std::copy(cells_.begin() + (top + 1) * cols_, cells_.begin() + (bottom + 1) * cols_,
              cells_.begin() + top * cols_);
    EraseCells(bottom * cols_, (bottom + 1) * cols_);
  }
}

void VtScreen::ScrollDown(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    // Source and target overlap with the target further on, so the copy has to run from the end;
    // forwards it would repeat the top row.
    std::copy_backward(cells_.begin() + top * cols_, cells_.begin() + bottom * cols_,
                       cells_.begin() + (bottom + 1) * cols_);
    EraseCells(top * cols_, (top + 1) * cols_);
  }
}

void VtScreen::EraseCells(int from, int to) {
  // Erased cells take the background colour only (xterm's bce).
  VtCell blank;
  blank.bg = pen_.bg;
  // to is one past the last cell; both ends are held inside the grid.
  for (int i = std::max(from, 0); i < to && i < rows_ * cols_; ++i) cells_[i] = blank;
}

void VtScreen::Escape(char c) {
  switch (c) {
    case '7':
      savedRow_ = row_;
      savedCol_ = col_;
      break;
    case '8':
      row_ = savedRow_;
      col_ = savedCol_;
      wrapPending_ = false;
      break;
    case 'M':
      // The mirror of LineFeed: at the region's top the rows move down instead of the cursor
      // moving up.
      if (row_ == top_) {
        ScrollDown(top_, bottom_, 1);
      } else if (row_ > 0) {
        --row_;
      }
      break;
    case 'D':
      LineFeed();
      break;
    case 'E':
      col_ = 0;
      LineFeed();
      break;
    case '=':
    case '>':
      break;
    default:
      unknown_.push_back(sequence_);
  }
}

int VtScreen::Param(std::size_t i, int otherwise) const {
  // A missing, empty or zero parameter gives the default, so "ESC [ 0 A" moves up one row just as
  // "ESC [ A" does.
  return i < params_.size() && params_[i] > 0 ? params_[i] : otherwise;
}

void VtScreen::Csi(char final) {
  // The parameters between "ESC [" and the final byte; a private marker
  // (? > =) makes it a mode setting.
  const std::string body = sequence_.substr(2, sequence_.size() - 3);
  const bool privateMode = !body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '=');
  params_.clear();
  {
    // -1 marks a parameter left empty: "5;" gives 5 and -1. The last value is pushed even for an
    // empty body, so Sgr finds one entry in a bare "ESC [ m" and resets the pen.
    int value = -1;
    for (const char c : privateMode ? body.substr(1) : body) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        params_.push_back(value);
        value = -1;
      }
    }
    params_.push_back(value);
  }
  if (final == 'q' && !body.empty() && body.back() == ' ') return;  // the cursor's shape
  if (privateMode) {
    if ((final == 'h' || final == 'l') && body[0] == '?') {
      for (const int mode : params_) {
        if (mode == 25) cursorVisible_ = final == 'h';
      }
      return;
    }
    if (final == 'm' || final == 'c' || final == 'q' || final == 'n') return;
    unknown_.push_back(sequence_);
    return;
  }
  const int n = Param(0, 1);
  // REP is left out because it has to see whether the last column is already taken.
  if (final != 'b') wrapPending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      // Positions arrive counted from 1. On 24 rows "99;5" becomes row 23, column 4.
      row_ = std::min(Param(0, 1), rows_) - 1;
      col_ = std::min(Param(1, 1), cols_) - 1;
      break;
    case 'A':
      row_ = std::max(row_ - n, 0);
      break;
    case 'B':
      row_ = std::min(row_ + n, rows_ - 1);
      break;
    case 'C':
      col_ = std::min(col_ + n, cols_ - 1);
      break;
    case 'D':
      col_ = std::max(col_ - n, 0);
      break;
    case 'G':
    case '`':
      col_ = std::min(n, cols_) - 1;
      break;
    case 'd':
      row_ = std::min(n, rows_) - 1;
      break;
    case 'K': {
      const int mode = Param(0, 0);
      const int start = row_ * cols_;
      if (mode == 0) EraseCells(start + col_, start + cols_);
      // The end is exclusive, so the + 1 takes in the cell under the cursor.
      if (mode == 1) EraseCells(start, start + col_ + 1);
      if (mode == 2) EraseCells(start, start + cols_);
      break;
    }
    case 'J': {
      const int mode = Param(0, 0);
      const int here = row_ * cols_ + col_;
      if (mode == 0) EraseCells(here, rows_ * cols_);
      if (mode == 1) EraseCells(0, here + 1);
      if (mode == 2 || mode == 3) EraseCells(0, rows_ * cols_);
      break;
    }
    case 'X':
      EraseCells(row_ * cols_ + col_, row_ * cols_ + std::min(col_ + n, cols_));
      break;
    case 'b':
      // REP: the last character again, n times, as tmux does it: only
      // right after a plain ASCII character (any sequence or control in
      // between, another REP too, ends that), and never past the line's end.
      if (haveLast_ && !wrapPending_) {
        // Print draws with pen_, so the repeated character's own attributes are lent to it and the
        // current pen is put back afterwards.
        const VtCell pen = pen_;
        pen_ = last_;
        // Only what fits is printed: at column 78 of 80 a count of 5 gives 2.
        for (int i = 0, m = std::min(n, cols_ - col_); i < m; ++i) Print(last_.ch);
        pen_ = pen;
      }
      break;
    case 'r':
      // "2;5" makes rows 1 to 4 the region, and no parameters make it the whole screen. The cursor
      // goes to the screen's corner, not the region's.
      top_ = Param(0, 1) - 1;
      bottom_ = std::min(Param(1, rows_), rows_) - 1;
      row_ = 0;
      col_ = 0;
      break;
    case 'S':
      ScrollUp(top_, bottom_, n);
      break;
    case 'T':
      ScrollDown(top_, bottom_, n);
      break;
    case 'L':
      // Only the rows from the cursor to the region's end move; with the cursor outside the region
      // no row does.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n);
      col_ = 0;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n);
      col_ = 0;
      break;
    case 'P': {
      const int start = row_ * cols_;
      // Limiting the count keeps the copy from starting beyond the line. In a row "abcde" with the
      // cursor on b, a count of 2 leaves "ade" and two blanks.
      const int count = std::min(n, cols_ - col_);
      std::copy(cells_.begin() + start + col_ + count, cells_.begin() + start + cols_,
                cells_.begin() + start + col_);
      EraseCells(start + cols_ - count, start + cols_);
      break;
    }
    case '@': {
      const int start = row_ * cols_;
      // The same row and count give "a", two blanks and "bc"; d and e are pushed off the end and
      // lost.
      const int count = std::min(n, cols_ - col_);
      std::copy_backward(cells_.begin() + start + col_, cells_.begin() + start + cols_ - count,
                         cells_.begin() + start + cols_);
      EraseCells(start + col_, start + col_ + count);
      break;
    }
    case 'm':
      Sgr();
      break;
    case 'h':
    case 'l':
    case 't':
    case 'n':
    case 'c':
      break;
    default:
      unknown_.push_back(sequence_);
  }
}

void VtScreen::Sgr() {
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const int p = params_[i] < 0 ? 0 : params_[i];
    if (p == 0) {
      pen_ = VtCell{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 22) {
      pen_.bold = false;
    } else if (p == 4) {
      pen_.underline = true;
    } else if (p == 24) {
      pen_.underline = false;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p == 27) {
      pen_.reverse = false;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the first eight as 8 to 15: 94 becomes 12.
      pen_.fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.bg = p - 100 + 8;
    } else if (p == 39) {
      pen_.fg = -1;
    } else if (p == 49) {
      pen_.bg = -1;
    } else if ((p == 38 || p == 48) && i + 2 < params_.size() && params_[i + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = params_[i + 2];
      // Skips the 5 and the colour just used; otherwise the 4 in "38;5;4" would turn underlining
      // on.
      i += 2;
    } else {
      unknown_.push_back(sequence_);
    }
  }
}

}  // namespace zd::vt
