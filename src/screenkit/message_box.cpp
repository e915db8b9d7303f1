// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two ready-made boxes: a message with an Ok button and the question
// with Ja, Nein and Abbruch.
#include <algorithm>

#include "platform/keys.h"
#include "screenkit/dialog_state.h"
#include "screenkit/kit.h"

namespace zd {
namespace {

constexpr int kBoxHeight = 11;
constexpr int kLine1Row = 3;  // box rows, the top frame row counted as 0
constexpr int kLine2Row = 4;
constexpr int kButtonRow = 7;

// The current button of a question shows its text in white on the button's
// background, so that the user sees what Enter will choose.
int CurrentButtonColour(int buttonColour) {
  return (buttonColour & 0xF0) | 0x0F;
}

// As wide as the longer line with three blanks on either side.
int BoxWidth(int minWidth, const std::string& line1, const std::string& line2) {
  return std::max(static_cast<int>(std::max(line1.size(), line2.size())) + 6, minWidth);
}

}  // namespace

int DialogState::RunMessageBox(Kit& kit, int width, const std::string& title,
                               const std::string& line1, const std::string& line2,
                               const std::vector<BoxButton>& buttons, int escAnswer,
                               uint16_t endKey) {
  const KitSettings& s = kit.settings;
  const int top = Screen::kRows / 2 - 5;
  const int left = (Screen::kCols - width) / 2;

  kit.CallCursorHook(0);
  const int firstField = kit.MouseFieldCount();
  const bool opened = kit.OpenWindow(top, left, kBoxHeight, width, s.dialogColour, s.dialogFrame,
                                     s.dialogShadow) != 0;
  if (opened) {
    ColourInside(kit, top, left, kBoxHeight, width, s.messageTextColour);
    kit.WindowTitle(s.messageTitlePos, title, s.messageTitleColour);
  }
  const auto centred = [&](int row, const std::string& line) {
    if (line.empty()) return;
    const int col = left + (width - static_cast<int>(line.size())) / 2;
    kit.Print(top + row, col, line, s.messageTextColour);
  };
  centred(kLine1Row, line1);
  centred(kLine2Row, line2);
  const int buttonRow = top + kButtonRow;
  for (const BoxButton& button : buttons) {
    kit.AddButton(buttonRow, left + button.offset, button.text, button.key);
  }

  size_t current = 0;
  int answer = escAnswer;
  for (;;) {
    if (buttons.size() > 1) {
      for (size_t i = 0; i < buttons.size(); ++i) {
        const int colour = i == current ? CurrentButtonColour(s.buttonColour) : s.buttonColour;
        kit.PrintHot(buttonRow, left + buttons[i].offset, std::string(" ") + buttons[i].text + " ",
                     colour, s.buttonHotColour);
      }
    }
    const Kit::Event event = WaitForInput(kit);
    const uint16_t key = event.key;
    if ((key == keys::kEsc || (endKey != 0 && key == endKey)) && !event.click) {
      kit.SetLastKey(key);
      break;
    }
    if (key == keys::kEnter && !event.click) {
      answer = buttons[current].answer;
      kit.SetLastKey(keys::kEnter);
      break;
    }
    if (!event.click && (key == keys::kTab || key == keys::kShiftTab)) {
      const size_t n = buttons.size();
      current = key == keys::kTab ? (current + 1) % n : (current + n - 1) % n;
      continue;
    }
    // A hotkey, or a click on one of the box's own buttons; a click on
    // anything the box covers or leaves beside it does nothing.
    const auto chosen = std::find_if(buttons.begin(), buttons.end(),
                                     [key](const BoxButton& b) { return b.key == key; });
    if (key != 0 && chosen != buttons.end()) {
      answer = chosen->answer;
      kit.SetLastKey(keys::kEnter);
      break;
    }
  }

  if (opened) kit.CloseWindow();
  if (kit.MouseFieldCount() > firstField) kit.DropFieldsFrom(firstField);
  return answer;
}

void Kit::MessageOk(const std::string& line1, const std::string& line2, uint16_t endKey) {
  const int width = BoxWidth(32, line1, line2);
  const std::vector<BoxButton> buttons = {
      {"  ^Ok  ", width / 2 - 4, keys::AltKey('o'), 1},
  };
  DialogState::RunMessageBox(*this, width, settings.messageTitle, line1, line2, buttons, 0, endKey);
}

int Kit::MessageYesNoCancel(const std::string& title, const std::string& line1,
                            const std::string& line2) {
  const int width = BoxWidth(40, line1, line2);
  const std::vector<BoxButton> buttons = {
      {"  ^Ja  ", width / 2 - 17, keys::AltKey('j'), 1},
      {" ^Nein ", width / 2 - 6, keys::AltKey('n'), 2},
      {" ^Abbruch ", width / 2 + 5, keys::AltKey('a'), 0},
  };
  return DialogState::RunMessageBox(*this, width, title, line1, line2, buttons, 0);
}

}  // namespace zd
