// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line editor of dialog text fields: a fixed-width text with a cursor,
// changed by key words. It draws nothing; the dialog shows what it holds.
#pragma once

#include <cstdint>
#include <string>

namespace zd {

class LineEditor {
 public:
  // Makes text exactly width characters long (cut, or blank-filled at the
  // end). With marked, the whole text starts out marked: a typed character
  // then replaces it. The cursor starts behind the last non-blank character.
  LineEditor(std::string text, int width, bool marked);

  // Applies one key. Returns true when the key was an editing key and the
  // edit goes on, false when it ends the edit (the caller keeps the key).
  // insert is the keyboard's Insert state at the time of the key.
  bool Press(uint16_t key, bool insert);

  const std::string& Text() const { return text_; }
  int Width() const { return static_cast<int>(text_.size()); }
  // 0-based; always inside the text (0 for a text of width 0).
  int Cursor() const { return cursor_; }
  bool Marked() const { return marked_; }
  // The number of characters up to and including the last non-blank one.
  int ContentLength() const;

  // The cursor's shape (BIOS start and end scan line) that shows the mode
  // while a field is edited: overwriting, the keyboard's state at start,
  // the PC's thin underline; inserting a full block, as the PC's command
  // line shows the state that Ins switched on.
  struct CursorLines {
    int start;
    int end;
  };
  static CursorLines CursorFor(bool insert);

  // True for the key words that enter a character.
  static bool IsCharacter(uint16_t key);
  // The text without leading and trailing blanks.
  static std::string Trim(const std::string& text);

 private:
  void Enter(char ch, bool insert);
  void MoveTo(int position);
  void Delete(int count);
  void DeleteAtCursor();
  int BehindLastNonBlank() const;
  bool IsWordStart(int position) const;

  std::string text_;
  int cursor_ = 0;
  bool marked_ = false;
};

}  // namespace zd
