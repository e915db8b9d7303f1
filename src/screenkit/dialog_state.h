// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The open dialog's working state, kept inside the kit, and the steps that
// edit its items and run the message boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screenkit/kit.h"

namespace zd {

class LineEditor;

// One text field or radio-button group, at its screen position.
struct DialogItem {
  enum class Kind { Text, Choice };
  Kind kind = Kind::Text;
  int row = 0;  // the field's (or the group block's) top-left cell
  int col = 0;
  // text field
  int width = 0;
  std::string* text = nullptr;
  // radio-button group
  std::vector<std::string> options;  // with their "^" hotkey marks
  int optionWidth = 0;               // the longest option as shown
  int* number = nullptr;
};

// A push button of a message box, placed from the box's left frame.
struct BoxButton {
  const char* text;
  int offset;
  uint16_t key;  // the Alt key of its hotkey; a click delivers it too
  int answer;
};

struct DialogState {
  static constexpr int kMaxItems = 75;
  enum class Move { None, Next, Previous };

  bool open = false;
  int row = 0;
  int col = 0;
  bool hasWindow = false;
  // Mouse fields from this index on were registered while the dialog was open.
  int firstField = 0;
  std::vector<DialogItem> items;
  int current = 0;  // 1-based; 0 before the first step
  Move move = Move::None;
  // A click on an option of a group other than the active item: the item
  // ends, and that group becomes current with the option set (1-based;
  // 0 when there was none).
  int clickedGroup = 0;
  int clickedOption = 0;

  // The radio group (item number) and option under a cell; false when the
  // cell is on no option of a group other than `active`.
  bool OtherGroupOptionAt(int row, int col, int active, int& group, int& option) const;

  // One activation of an item; returns the key that ended it.
  static uint16_t EditTextField(Kit& kit, DialogItem& item);
  static uint16_t RunChoiceGroup(Kit& kit, DialogItem& item);
  // Waits for a key that is not a click beside every mouse field.
  static Kit::Event WaitForInput(Kit& kit);

  static void DrawTextField(Kit& kit, const DialogItem& item);
  static void DrawEditedField(Kit& kit, const DialogItem& item, const LineEditor& editor,
                              int offset);
  // highlight 0 shows the group inactive.
  static void DrawChoiceGroup(Kit& kit, const DialogItem& item, int highlight);

  // Recolours the inside of a framed box, keeping its characters.
  static void ColourInside(Kit& kit, int row, int col, int height, int width, int colour);

  // The message boxes: open a box of the width, wait for an answer, close.
  // Returns the answer of the chosen button, or escAnswer for Esc.
  static int RunMessageBox(Kit& kit, int width, const std::string& title, const std::string& line1,
                           const std::string& line2, const std::vector<BoxButton>& buttons,
                           int escAnswer, uint16_t endKey = 0);
};

}  // namespace zd
