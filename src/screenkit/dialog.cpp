// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dialogs: a framed window with text fields and radio-button groups that are
// edited in place in the program's variables, one item per step.
#include <algorithm>
#include <cctype>

#include "platform/keys.h"
#include "screenkit/dialog_state.h"
#include "screenkit/kit.h"
#include "screenkit/line_editor.h"

namespace zd {
namespace {

// Builds and runs forms whose items write straight into the caller's variables. DialogOpen resets
// the shared DialogState, the Add calls draw an item and append it, DialogRun activates an item
// and reports the key that ended it, and DialogClose takes the window, the mouse fields and the
// state away. The items keep pointers to the variables, which must therefore outlive the dialog.
// The ending key is stored as a move, and the next DialogRun applies it before activating an item.
constexpr uint8_t kBullet = 0x07;

void PutText(Screen& screen, int row, int col, const std::string& text, Colour colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen.Put(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), colour.Byte()});
  }
}

// A text field never shows more than the dialog's largest field width.
int VisibleWidth(const Kit& kit, const DialogItem& item) {
  // The lower bound of 0 matters because DrawTextField turns the result into a string length,
  // where a negative number would become a huge one.
  return std::max(0, std::min(item.width, kit.settings.dialogFieldWidth));
}

// Option texts, each ended by ":"; a last one without its ":" counts too.
std::vector<std::string> SplitOptions(const std::string& options) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = options.find(':', start);
    if (end == std::string::npos) {
      // "A:B:" and "A:B" both give two options, since an empty rest is dropped; an empty text
      // between two colons is kept as an option.
      if (start < options.size()) out.push_back(options.substr(start));
      return out;
    }
    out.push_back(options.substr(start, end - start));
    start = end + 1;
  }
}

uint8_t Lower(uint8_t ch) {
  // std::tolower is defined for EOF and values that fit an unsigned char, so the character must
  // arrive as uint8_t: a plain char above 0x7F could be negative.
  return static_cast<uint8_t>(std::tolower(ch));
}

// The option whose "^" letter the key types (plain or with Alt); 0 if none.
int HotkeyOption(const DialogItem& item, uint16_t key) {
  uint8_t typed = keys::CharCode(key);
  // A key without a character code is tried as an Alt combination; if that gives nothing either,
  // it can match no option.
  if (typed == 0) typed = keys::AltKeyChar(key);
  if (typed == 0) return 0;
  for (size_t k = 0; k < item.options.size(); ++k) {
    const std::string& text = item.options[k];
    const size_t mark = text.find('^');
    // A "^" at the very end marks no letter, and the bound keeps the next index inside the text.
    // If two options share a letter, the first one wins.
    if (mark != std::string::npos && mark + 1 < text.size() &&
        Lower(static_cast<uint8_t>(text[mark + 1])) == Lower(typed)) {
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

// The option the bullet stands on; 0 and values out of range show the first.
int SelectedOption(const DialogItem& item) {
  const int n = static_cast<int>(item.options.size());
  return *item.number >= 1 && *item.number <= n ? *item.number : 1;
}

// Within a group's block: the option's row, from its left edge to the end
// of its longest text.
int OptionUnder(const DialogItem& item, int row, int col) {
  const int n = static_cast<int>(item.options.size());
  // The 5 is the width of the " ( ) " that DrawChoiceGroup puts before the text. With col 10 and a
  // longest option of 4, columns 10 to 18 count as a hit.
  if (item.kind != DialogItem::Kind::Choice || row < item.row || row >= item.row + n ||
      col < item.col || col >= item.col + item.optionWidth + 5) {
    return 0;
  }
  return row - item.row + 1;
}

}  // namespace

bool DialogState::OtherGroupOptionAt(int row, int col, int active, int& group, int& option) const {
  for (int k = 1; k <= static_cast<int>(items.size()); ++k) {
    // The active item is passed over because RunChoiceGroup handles clicks on its own options
    // itself. On a miss, group and option keep their old values.
    if (k == active) continue;
    if (const int under = OptionUnder(items[static_cast<std::size_t>(k - 1)], row, col)) {
      group = k;
      option = under;
      return true;
    }
  }
  return false;
}

namespace {

// A click that takes the dialog to another group ends the active item; the
// dialog step then goes on there.
bool TakesToOtherGroup(const Kit::Event& event, DialogState& d) {
  // A hit also leaves its result in clickedGroup and clickedOption. That is how DialogRun learns
  // that a click, not a key, ended the item.
  return event.click &&
         d.OtherGroupOptionAt(event.row, event.col, d.current, d.clickedGroup, d.clickedOption);
}

}  // namespace

void DialogState::ColourInside(Kit& kit, int row, int col, int height, int width, Colour colour) {
  Screen& screen = kit.platform().screen;
  for (int r = row + 1; r < row + height - 1; ++r) {
    for (int c = col + 1; c < col + width - 1; ++c) {
      Cell cell = screen.Get(r, c);
      cell.attr = colour.Byte();
      screen.Put(r, c, cell);
    }
  }
}

Kit::Event DialogState::WaitForInput(Kit& kit) {
  for (;;) {
    Kit::Event event = kit.NextEvent();
    // Clicks are returned even when no mouse field gives a key, because the item loops need the
    // position to find radio options. Callers must therefore be ready for a key of 0; only events
    // with neither a click nor a key are swallowed here.
    if (event.click) {
      event.key = kit.FieldKeyAt(event.row, event.col);
      return event;
    }
    if (event.key != 0) return event;
  }
}

void DialogState::DrawTextField(Kit& kit, const DialogItem& item) {
  const int visible = VisibleWidth(kit, item);
  std::string shown = item.text->substr(0, static_cast<size_t>(visible));
  // The blanks overwrite whatever an earlier, longer or scrolled text left in the field.
  shown.resize(static_cast<size_t>(visible), ' ');
  PutText(kit.platform().screen, item.row, item.col, shown, kit.settings.fieldColour);
}

void DialogState::DrawEditedField(Kit& kit, const DialogItem& item, const LineEditor& editor,
                                  int offset) {
  Screen& screen = kit.platform().screen;
  const int visible = VisibleWidth(kit, item);
  // The mark covers the text itself, not the blanks that fill the field.
  const int marked = editor.Marked() ? editor.ContentLength() : 0;
  for (int i = 0; i < visible; ++i) {
    const int at = offset + i;
    // The comparison uses positions in the text, not screen cells, so the mark scrolls along: with
    // offset 3 and 5 marked characters, only the first two cells show it.
    const Colour colour = at < marked ? kit.settings.inputMarkColour : kit.settings.fieldEditColour;
    screen.Put(item.row, item.col + i,
               Cell{static_cast<uint8_t>(editor.Text()[at]), colour.Byte()});
  }
  // EditTextField corrects offset before it calls this, which keeps the cursor within the visible
  // part.
  screen.SetCursor(item.row, item.col + editor.Cursor() - offset);
  const LineEditor::CursorLines lines = LineEditor::CursorFor(kit.platform().input.InsertState());
  screen.SetCursorShape(lines.start, lines.end);
}

uint16_t DialogState::EditTextField(Kit& kit, DialogItem& item) {
  kit.CallCursorHook(kit.settings.fieldCursor);
  std::string& text = *item.text;
  LineEditor editor(text, item.width, kit.settings.inputMarked != 0);
  text = editor.Text();
  int offset = 0;
  uint16_t key = 0;
  for (;;) {
    // Scroll sideways just far enough to keep the cursor in view.
    const int visible = VisibleWidth(kit, item);
    if (editor.Cursor() < offset) offset = editor.Cursor();
    // With 10 visible cells and offset 0, a cursor at 10 moves offset to 1 and stands in the last
    // cell. Without the test for a visible width, an empty field would push offset past the
    // cursor.
    if (visible > 0 && editor.Cursor() >= offset + visible) offset = editor.Cursor() - visible + 1;
    DrawEditedField(kit, item, editor, offset);

    const Kit::Event event = WaitForInput(kit);
    if (TakesToOtherGroup(event, *kit.dialog_)) {
      // key may still hold the last key typed, which did not end the field.
      key = 0;
      break;
    }
    if (event.key == 0) continue;  // a click beside every field
    key = event.key;
    const bool goesOn = editor.Press(key, kit.platform().input.InsertState());
    // The variable follows the editor after each key; Trim is applied only once the field is left.
    text = editor.Text();
    if (!goesOn) break;
  }
  text = LineEditor::Trim(editor.Text());
  const LineEditor::CursorLines normal = LineEditor::CursorFor(false);
  kit.platform().screen.SetCursorShape(normal.start, normal.end);
  kit.CallCursorHook(0);
  DrawTextField(kit, item);
  return key;
}

void DialogState::DrawChoiceGroup(Kit& kit, const DialogItem& item, int highlight) {
  const KitSettings& s = kit.settings;
  const int selected = SelectedOption(item);
  for (int k = 1; k <= static_cast<int>(item.options.size()); ++k) {
    const int row = item.row + k - 1;
    // The highlight bar and the bullet are independent: the bar follows the arrow keys, the bullet
    // shows the chosen option. A highlight of 0 matches no row, since k starts at 1.
    const Colour colour = k == highlight ? s.choiceSelectColour : s.choiceColour;
    std::string marks = " ( ) ";
    if (k == selected) marks[2] = static_cast<char>(kBullet);
    std::string line = marks;
    // Padding to the longest option gives the group an even block of colour; PrintHot then writes
    // the text over the blanks.
    line.resize(static_cast<size_t>(item.optionWidth + 5), ' ');
    PutText(kit.platform().screen, row, item.col, line, colour);
    kit.PrintHot(row, item.col + 5, item.options[k - 1], colour, s.choiceHotColour);
  }
}

uint16_t DialogState::RunChoiceGroup(Kit& kit, DialogItem& item) {
  const int n = static_cast<int>(item.options.size());
  int highlight = SelectedOption(item);
  // The variable changes only when the bullet goes to another option.
  const auto setBullet = [&item](int k) {
    // A variable holding 0 shows its bullet on option 1, so choosing option 1 leaves the 0 in
    // place, while choosing option 2 stores 2.
    if (k != SelectedOption(item)) *item.number = k;
  };
  uint16_t key = 0;
  for (;;) {
    DrawChoiceGroup(kit, item, highlight);
    const Kit::Event event = WaitForInput(kit);
    // The position is tested before the key, so a click on one of the group's own options keeps
    // the group active even if a mouse field there supplied a key.
    if (const int under = event.click ? OptionUnder(item, event.row, event.col) : 0) {
      highlight = under;
      setBullet(highlight);
      continue;
    }
    if (TakesToOtherGroup(event, *kit.dialog_)) {
      key = 0;
      break;
    }
    if (event.key == 0) continue;
    key = event.key;
    if (key == keys::kUp) {
      // Up and Down stop at the first and last option instead of ending the group, so DialogRun
      // never receives them from here. Tab, Left and Right match no case below and do end it,
      // unless they are a hotkey.
      highlight = std::max(1, highlight - 1);
    } else if (key == keys::kDown) {
      highlight = std::min(n, highlight + 1);
    } else if (key == keys::kPgUp || key == keys::kHome) {
      highlight = 1;
    } else if (key == keys::kPgDn || key == keys::kEnd) {
      highlight = n;
    } else if (key == keys::kEnter) {
      setBullet(highlight);
      break;
    } else if (keys::CharCode(key) == ' ') {
      setBullet(highlight);
    } else if (const int hot = HotkeyOption(item, key); hot != 0) {
      highlight = hot;
      setBullet(hot);
    } else {
      break;
    }
  }
  // Takes the highlight bar away, so that an inactive group shows only its bullet.
  DrawChoiceGroup(kit, item, 0);
  return key;
}

void Kit::DialogColours(int scheme) {
  if (scheme != 1) return;  // the only scheme there is
  KitSettings& s = settings;
  s.dialogColour = Attr(Fore::White, Back::LightGrey);
  s.dialogTextColour = Attr(Fore::Black, Back::LightGrey);
  s.dialogTitleColour = Attr(Fore::Yellow, Back::LightGrey);
  s.dialogFrame = 2;
  s.fieldColour = Attr(Fore::LightGrey, Back::Blue);
  s.fieldEditColour = Attr(Fore::White, Back::Blue);
  s.choiceColour = Attr(Fore::Black, Back::Cyan);
  s.choiceHotColour = Attr(Fore::Yellow, Back::Cyan);
  s.choiceSelectColour = Attr(Fore::White, Back::Cyan);
  s.messageTitleColour = Attr(Fore::White, Back::Green);
  s.messageTextColour = Attr(Fore::Black, Back::LightGrey);
  s.scrollArrowColour = Attr(Fore::Black, Back::Cyan);
  s.scrollTrackColour = Attr(Fore::Blue, Back::Cyan);
}

void Kit::DialogOpen(int& row, int& col, int height, int width, const std::string& title,
                     int frame) {
  // row and col are references, so the centred position also goes back to the caller. If the
  // screen has 25 rows, a height of 9 gives row 9.
  if (row == 0) row = (Screen::kRows - height) / 2 + 1;
  if (col == 0) col = (Screen::kCols - width) / 2 + 1;
  DialogState& d = *dialog_;
  d = DialogState{};
  d.open = true;
  d.row = row;
  d.col = col;
  // Counted before the window opens, so that any field registered by OpenWindow also lies in the
  // range DialogClose drops.
  d.firstField = MouseFieldCount();
  if (frame != 0) {
    d.hasWindow = OpenWindow(row, col, height, width, settings.dialogColour, settings.dialogFrame,
                             settings.dialogShadow) != 0;
    // Without a window the dialog still counts as open and takes items at the same positions.
    // hasWindow then stops DialogClose from closing a window that belongs to someone else.
    if (d.hasWindow) {
      DialogState::ColourInside(*this, row, col, height, width, settings.dialogTextColour);
      if (!title.empty()) WindowTitle(settings.dialogTitlePos, title, settings.dialogTitleColour);
    }
  }
  settings.inputMarkColour = Attr(Fore::White, Back::Black);
  // EditTextField only asks whether this is nonzero, and then tells the editor to start with
  // marked text. DialogClose does not set it back.
  settings.inputMarked = -1;
}

void Kit::AddInputField(int labelRow, int labelCol, const std::string& label, int row, int col,
                        int width, std::string& text) {
  DialogState& d = *dialog_;
  // A field beyond the limit is dropped silently and gets no item number.
  if (static_cast<int>(d.items.size()) >= DialogState::kMaxItems) return;
  if (!label.empty()) Print(d.row + labelRow, d.col + labelCol, label, settings.dialogTextColour);
  DialogItem item;
  item.kind = DialogItem::Kind::Text;
  item.row = d.row + row;
  item.col = d.col + col;
  item.width = std::max(0, width);
  item.text = &text;
  DialogState::DrawTextField(*this, item);
  d.items.push_back(std::move(item));
}

void Kit::AddChoiceField(int labelRow, int labelCol, const std::string& label, int row, int col,
                         const std::string& options, int& number) {
  DialogState& d = *dialog_;
  if (static_cast<int>(d.items.size()) >= DialogState::kMaxItems) return;
  DialogItem item;
  item.kind = DialogItem::Kind::Choice;
  item.options = SplitOptions(options);
  // A group without options must not become an item: SelectedOption would name option 1 where
  // there is none. Returning before the label is printed leaves no trace on the screen.
  if (item.options.empty()) return;
  item.row = d.row + row;
  item.col = d.col + col;
  item.number = &number;
  for (const std::string& option : item.options) {
    item.optionWidth = std::max(item.optionWidth, VisibleLength(option));
  }
  if (!label.empty()) Print(d.row + labelRow, d.col + labelCol, label, settings.dialogTextColour);
  DialogState::DrawChoiceGroup(*this, item, 0);
  d.items.push_back(std::move(item));
}

int Kit::DialogRun() {
  CallCursorHook(0);
  DialogState& d = *dialog_;
  const int n = static_cast<int>(d.items.size());
  uint16_t key = 0;
  if (n == 0) {
    // Nothing to edit: the step only waits for a key or a button.
    Event event;
    do {
      event = DialogState::WaitForInput(*this);
    } while (event.key == 0);
    key = event.key;
  } else {
    // current is 0 after DialogOpen, so the first step starts at item 1 whatever the move says.
    if (d.current < 1 || d.current > n) {
      d.current = 1;
    } else if (d.move == DialogState::Move::Next) {
      // Both directions wrap around: with 3 items, Next leads from 3 to 1 (3 % 3 + 1) and Previous
      // from 1 to 3.
      d.current = d.current % n + 1;
    } else if (d.move == DialogState::Move::Previous) {
      d.current = d.current == 1 ? n : d.current - 1;
    }
    for (;;) {
      DialogItem& item = d.items[d.current - 1];
      key = item.kind == DialogItem::Kind::Text ? DialogState::EditTextField(*this, item)
                                                : DialogState::RunChoiceGroup(*this, item);
      if (d.clickedGroup == 0) break;
      // A click on an option of another group: that group is current now,
      // with the option set, and the step goes on there.
      d.current = d.clickedGroup;
      DialogItem& group = d.items[d.current - 1];
      // The same rule as in RunChoiceGroup: the variable is written only if the bullet really
      // moves. The next pass redraws the group with it.
      if (d.clickedOption != SelectedOption(group)) *group.number = d.clickedOption;
      // Must be cleared before the next pass, or the loop would take the next ending key for
      // another click and never break.
      d.clickedGroup = 0;
      d.clickedOption = 0;
    }
  }
  switch (key) {
    case keys::kTab:
    case keys::kEnter:
    case keys::kDown:
    case keys::kRight:
      d.move = DialogState::Move::Next;
      // Either direction is reported as Enter, so the caller sees one key for "item finished"; the
      // direction itself lives on only in move.
      SetLastKey(keys::kEnter);
      break;
    case keys::kShiftTab:
    case keys::kUp:
    case keys::kLeft:
      d.move = DialogState::Move::Previous;
      SetLastKey(keys::kEnter);
      break;
    default:
      // The item stays current, so after a function key or a button the next step activates the
      // same item again.
      d.move = DialogState::Move::None;
      SetLastKey(key);
      break;
  }
  // Without items this is still 0, the value set by DialogOpen.
  return d.current;
}

void Kit::DialogClose() {
  DialogState& d = *dialog_;
  if (d.open) {
    if (d.hasWindow) CloseWindow();
    // Buttons and other fields added while the dialog was open go with it,
    // even those its window did not own.
    if (MouseFieldCount() > d.firstField) DropFieldsFrom(d.firstField);
  }
  // Forgets the pointers to the caller's variables and clears open, so a second call closes no
  // further window.
  d = DialogState{};
  settings.inputMarkColour = Attr(Fore::White, Back::Black);
}

}  // namespace zd
