// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line editor of dialog text fields.
#include "screenkit/line_editor.h"

#include <algorithm>

#include "platform/keys.h"

namespace zd {
namespace {

// Del on a blank pulls the next word back to the previous tab stop.
constexpr int kTabStop = 8;

}  // namespace

LineEditor::LineEditor(std::string text, int width, bool marked)
    : text_(std::move(text)), marked_(marked) {
  text_.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  cursor_ = BehindLastNonBlank();
}

LineEditor::CursorLines LineEditor::CursorFor(bool insert) {
  return insert ? CursorLines{0, 7} : CursorLines{6, 7};
}

bool LineEditor::IsCharacter(uint16_t key) {
  const uint8_t ch = keys::CharCode(key);
  const uint8_t scan = keys::ScanCode(key);
  if (scan == 0) return ch != 0;
  // 0xE0 with a scan code is a key of the separate cursor block, not the
  // character that code stands for.
  return ch >= 0x20 && ch != 0xE0;
}

std::string LineEditor::Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

int LineEditor::ContentLength() const {
  const size_t last = text_.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

int LineEditor::BehindLastNonBlank() const {
  // A text that is full to its last position keeps the cursor on it.
  return std::max(0, std::min(ContentLength(), Width() - 1));
}

bool LineEditor::IsWordStart(int position) const {
  return text_[position] != ' ' && (position == 0 || text_[position - 1] == ' ');
}

void LineEditor::MoveTo(int position) {
  cursor_ = std::clamp(position, 0, std::max(0, Width() - 1));
}

void LineEditor::Delete(int count) {
  if (Width() == 0) return;
  count = std::min(count, Width() - cursor_);
  text_.erase(static_cast<size_t>(cursor_), static_cast<size_t>(count));
  text_.append(static_cast<size_t>(count), ' ');
}

void LineEditor::DeleteAtCursor() {
  if (Width() == 0) return;
  if (text_[cursor_] == ' ') {
    const size_t next = text_.find_first_not_of(' ', static_cast<size_t>(cursor_));
    if (next != std::string::npos && next % kTabStop == 0) {
      // Everything from the cursor up to the next character is blank, so
      // removing that many blanks at the cursor is the same as removing
      // them just before the character.
      const int stop = static_cast<int>(next);
      Delete(stop - std::max(stop - kTabStop, cursor_));
      return;
    }
  }
  Delete(1);
}

void LineEditor::Enter(char ch, bool insert) {
  if (Width() == 0) return;
  if (insert) {
    text_.insert(static_cast<size_t>(cursor_), 1, ch);
    text_.pop_back();
  } else {
    text_[cursor_] = ch;
  }
  MoveTo(cursor_ + 1);
}

bool LineEditor::Press(uint16_t key, bool insert) {
  const bool character = IsCharacter(key);
  if (marked_) {
    marked_ = false;
    if (character) {
      text_.assign(text_.size(), ' ');
      cursor_ = 0;
    }
  }
  if (character) {
    Enter(static_cast<char>(keys::CharCode(key)), insert);
    return true;
  }
  switch (key) {
    case keys::kLeft:
      MoveTo(cursor_ - 1);
      break;
    case keys::kRight:
      MoveTo(cursor_ + 1);
      break;
    case keys::kHome:
      cursor_ = 0;
      break;
    case keys::kEnd:
      cursor_ = BehindLastNonBlank();
      break;
    case keys::kCtrlLeft:
      // With no word start before the cursor it stays where it is.
      for (int p = cursor_ - 1; p >= 0; --p) {
        if (IsWordStart(p)) {
          cursor_ = p;
          break;
        }
      }
      break;
    case keys::kCtrlRight:
      for (int p = cursor_ + 1; p < Width(); ++p) {
        if (IsWordStart(p)) {
          cursor_ = p;
          break;
        }
      }
      break;
    case keys::kDel:
      DeleteAtCursor();
      break;
    case keys::kBackspace:
      if (cursor_ > 0) {
        --cursor_;
        Delete(1);
      }
      break;
    case keys::kCtrlY:
      text_.assign(text_.size(), ' ');
      cursor_ = 0;
      break;
    case keys::kIns:
      // The Insert state itself is the keyboard's; it was toggled already.
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace zd
