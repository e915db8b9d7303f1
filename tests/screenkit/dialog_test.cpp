// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dialogs on the test machine: where they stand, how their fields and radio
// groups are edited, what a step leaves in LastKey, and what closing removes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "screenkit/kit.h"

namespace zd {
namespace {

using headless::ScriptEnded;

// Runs the kit's dialogs on a headless machine whose input is a script and whose screen is read
// cell by cell. A test opens a dialog, adds items, queues keys, clicks and callbacks, then calls
// DialogRun, which carries out one step and returns the number of the item it ended in. Items
// write into the test's own variables, which must therefore outlive the steps. A script that runs
// dry throws ScriptEnded, which lets a test look at an item while it is still active. Item
// positions count from the frame corner; buttons, clicks and screen reads use screen coordinates
// starting at 1.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() : m("home"), kit(m.platform) {
    kit.KitInit();
    kit.WindowStackInit();
    kit.DialogColours(1);
    kit.settings.dialogFieldWidth = 60;
    // Set after the setup calls, so that cursorCalls holds only the states reported from the test
    // itself.
    kit.cursorHook = [this](int state) { cursorCalls.push_back(state); };
  }

  // Opens the dialog the program's forms use: row 5, column 8, 9 x 35.
  void OpenAt5And8(int height = 9, int width = 35) {
    // DialogOpen writes the position back through its arguments, so it needs variables here, not
    // literals.
    int row = 5;
    int col = 8;
    kit.DialogOpen(row, col, height, width, "", -1);
  }

  // Runs one step that the script leaves unfinished, so that the screen can
  // be looked at while the item is active.
  void StepUntilScriptEnds() { EXPECT_THROW(kit.DialogRun(), ScriptEnded); }

  std::string Text(int row, int col, int count) const { return m.screen.Text(row, col, count); }
  uint8_t Attr(int row, int col) const { return m.screen.Attr(row, col); }
  // A copy of the whole screen, row by row, to compare the picture before and after a dialog.
  std::vector<Cell> Cells() const {
    std::vector<Cell> out;
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) out.push_back(m.screen.Get(r, c));
    }
    return out;
  }

  // Must stay declared before kit: the kit is built on this machine's platform and has to be
  // destroyed before it.
  headless::HeadlessMachine m;
  Kit kit;
  std::vector<int> cursorCalls;
};

TEST_F(DialogTest, ColourSchemeOneSetsEveryDialogColour) {
  KitSettings& s = kit.settings;
  const struct {
    Colour* setting;
    Colour scheme;
  } colours[] = {
      {&s.dialogColour, Colour(Fore::White, Back::LightGrey)},
      {&s.dialogTextColour, Colour(Fore::Black, Back::LightGrey)},
      {&s.dialogTitleColour, Colour(Fore::Yellow, Back::LightGrey)},
      {&s.fieldColour, Colour(Fore::LightGrey, Back::Blue)},
      {&s.fieldEditColour, Colour(Fore::White, Back::Blue)},
      {&s.choiceColour, Colour(Fore::Black, Back::Cyan)},
      {&s.choiceHotColour, Colour(Fore::Yellow, Back::Cyan)},
      {&s.choiceSelectColour, Colour(Fore::White, Back::Cyan)},
      {&s.messageTitleColour, Colour(Fore::White, Back::Green)},
      {&s.messageTextColour, Colour(Fore::Black, Back::LightGrey)},
      {&s.scrollArrowColour, Colour(Fore::Black, Back::Cyan)},
      {&s.scrollTrackColour, Colour(Fore::Blue, Back::Cyan)},
  };
  // The fixture has already applied scheme 1. Without spoiling the colours first, the checks would
  // pass even if DialogColours did nothing; red on red occurs nowhere in the table.
  for (const auto& c : colours) *c.setting = Colour(Fore::Red, Back::Red);
  s.dialogFrame = 0;
  kit.DialogColours(1);
  for (const auto& c : colours) EXPECT_EQ(*c.setting, c.scheme);
  EXPECT_EQ(s.dialogFrame, 2);
}

// On 25 rows and 80 columns a 9 x 35 dialog gets row (25 - 9) / 2 + 1 = 9 and column (80 - 35) / 2
// + 1 = 23, rounded down. Its far corner is then row 9 + 8 = 17, column 23 + 34 = 57.
TEST_F(DialogTest, OpenCentresAZeroPositionAndWritesItBack) {
  // Cleared so that the last check shows DialogOpen itself turning the marking on.
  kit.settings.inputMarked = 0;
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  int row = 0;
  int col = 0;
  kit.DialogOpen(row, col, 9, 35, " Titel ", -1);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(col, 23);
  // Double frame in the dialog colour, inside in the text colour, shadow.
  EXPECT_EQ(m.screen.Get(9, 23), (Cell{0xC9, 0x7F}));
  EXPECT_EQ(m.screen.Get(17, 57), (Cell{0xBC, 0x7F}));
  EXPECT_EQ(Attr(10, 24), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Attr(16, 56), Colour(Fore::Black, Back::LightGrey));
  // Column 58 is the first one right of the frame, where the shadow recolours the screen behind.
  EXPECT_EQ(Attr(10, 58), Colour(Fore::LightGrey, Back::Black));
  // The title is centred in the top frame row.
  EXPECT_EQ(Text(9, 37, 7), " Titel ");
  EXPECT_EQ(Attr(9, 37), Colour(Fore::Yellow, Back::LightGrey));
  EXPECT_EQ(kit.settings.inputMarkColour, Colour(Fore::White, Back::Black));
  EXPECT_NE(kit.settings.inputMarked, 0);
}

TEST_F(DialogTest, OpenKeepsAGivenPositionAndFrameZeroOpensNoWindow) {
  int row = 5;
  int col = 8;
  kit.DialogOpen(row, col, 9, 35, "", -1);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 8);
  EXPECT_EQ(m.screen.Get(5, 8), (Cell{0xC9, 0x7F}));
  kit.DialogClose();

  // Taken once the first dialog is closed, so that the row shows the bare screen and the window
  // count can be expected to be 0.
  const std::string before = m.screen.Row(5);
  row = 5;
  kit.DialogOpen(row, col, 9, 35, "", 0);
  EXPECT_EQ(kit.OpenWindowCount(), 0);
  EXPECT_EQ(m.screen.Row(5), before);
}

// With the frame corner at row 5, column 8, the label offset 3, 5 lands on row 8, column 13, and
// the field offset 3, 22 on row 8, column 30. The field colour covers the full width of 4 cells
// although the text fills only 3.
TEST_F(DialogTest, InputFieldShowsLabelAndTextRelativeToTheFrameCorner) {
  OpenAt5And8();
  std::string text = "100";
  kit.AddInputField(3, 5, "1 bis 1000  : ", 3, 22, 4, text);
  EXPECT_EQ(Text(8, 13, 14), "1 bis 1000  : ");
  EXPECT_EQ(Attr(8, 13), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Text(8, 30, 4), "100 ");
  for (int c = 30; c <= 33; ++c) EXPECT_EQ(Attr(8, c), Colour(Fore::LightGrey, Back::Blue)) << c;
  EXPECT_EQ(Attr(8, 34), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(text, "100");  // shown, not yet edited
}

// The visible width is the smaller of the field's own 40 and dialogFieldWidth, 25: columns 28 to
// 52. Of the 30 characters the first 25, a to y, are shown, and the text itself is not cut.
TEST_F(DialogTest, FieldWiderThanTheLargestVisibleWidthShowsItsStart) {
  kit.settings.dialogFieldWidth = 25;
  OpenAt5And8(9, 65);
  std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  kit.AddInputField(3, 5, "", 3, 20, 40, text);
  EXPECT_EQ(Text(8, 28, 25), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(Attr(8, 52), Colour(Fore::LightGrey, Back::Blue));
  EXPECT_EQ(Attr(8, 53), Colour(Fore::Black, Back::LightGrey));
}

// On entry the text is padded to the field width, its characters are marked and the cursor stands
// behind the last one, at column 30 + 3 = 33. The padding is still in the variable here because
// the step never reaches its end, where blanks are removed.
TEST_F(DialogTest, EditingStartsWithTheTextMarkedAtExactWidth) {
  OpenAt5And8();
  std::string text = "100";
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  StepUntilScriptEnds();
  EXPECT_EQ(text, "100 ");
  // 15 is white on black, the mark colour; the padding blank in column 33 is not marked.
  for (int c = 30; c <= 32; ++c) EXPECT_EQ(Attr(8, c), 15) << c;
  EXPECT_EQ(Attr(8, 33), Colour(Fore::White, Back::Blue));
  EXPECT_EQ(m.screen.CursorRow(), 8);
  EXPECT_EQ(m.screen.CursorCol(), 33);
  EXPECT_EQ(cursorCalls, (std::vector<int>{0, 1}));
}

// A character typed while the text is marked replaces all of it. Ending the step trims the padding
// from the variable, gives the field its inactive colour again and reports cursor state 0, the
// call missing when a step is left unfinished.
TEST_F(DialogTest, FirstDigitReplacesTheMarkedNumber) {
  OpenAt5And8();
  std::string text = "100";
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  m.input.Type("5");
  m.input.Key(keys::kEnter);
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
  EXPECT_EQ(text, "5");
  EXPECT_EQ(Text(8, 30, 4), "5   ");
  for (int c = 30; c <= 33; ++c) EXPECT_EQ(Attr(8, c), Colour(Fore::LightGrey, Back::Blue)) << c;
  EXPECT_EQ(cursorCalls, (std::vector<int>{0, 1, 0}));
}

// The cut happens on entry and is written to the variable, so even Esc does not bring back the
// lost "56".
TEST_F(DialogTest, TooLongTextIsCutWhenTheFieldIsEntered) {
  OpenAt5And8();
  std::string text = "123456";
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  m.input.Key(keys::kEsc);
  kit.DialogRun();
  EXPECT_EQ(kit.LastKey(), keys::kEsc);
  EXPECT_EQ(text, "1234");
}

// Trimming takes the blanks at both ends and leaves the one between "ab" and "c". In the second
// step Ctrl-Y empties the field, and its padding trims down to an empty string.
TEST_F(DialogTest, BlankFieldGivesEmptyTextAndBlanksAroundAreRemoved) {
  OpenAt5And8();
  std::string text = "  ab c  ";
  kit.AddInputField(3, 5, "", 3, 20, 8, text);
  m.input.Key(keys::kEnter);
  kit.DialogRun();
  EXPECT_EQ(text, "ab c");
  m.input.Key(keys::kCtrlY);
  m.input.Key(keys::kEnter);
  kit.DialogRun();
  EXPECT_EQ(text, "");
}

// With a single item, the next one is the same item again, so Tab commits the text and the
// following DialogRun returns 1 once more.
TEST_F(DialogTest, TabInTheOnlyFieldReadsEnterAndEditsTheSameFieldAgain) {
  OpenAt5And8();
  std::string text = "1";
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  m.input.Type("7");
  m.input.Key(keys::kTab);
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
  EXPECT_EQ(text, "7");
  // The next step marks the text again: a new digit replaces it.
  m.input.Type("8");
  m.input.Key(keys::kEnter);
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(text, "8");
}

// The 3 replaces the marked 250, the click beside the fields neither ends the edit nor moves the
// cursor, and the 0 is appended: "30". The click on the button then acts like its key, F8.
TEST_F(DialogTest, ClickOnAButtonEndsTheEditKeepingTheTypedText) {
  OpenAt5And8();
  std::string text = "250";
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  // Button positions are screen positions, unlike the field's: row 11 lies inside the dialog's
  // rows 5 to 13.
  kit.AddButton(11, 26, " übernehmen "_cp, keys::kF8);
  kit.AddButton(11, 10, "   zurück   "_cp, keys::kEsc);
  m.input.Type("3");
  m.input.Click(1, 1);  // beside every field: ignored
  m.input.Type("0");
  m.input.Click(12, 30);  // the button's shadow row is part of it
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kit.LastKey(), keys::kF8);
  EXPECT_EQ(text, "30");
}

TEST_F(DialogTest, EditedFieldScrollsSidewaysToKeepTheCursorVisible) {
  kit.settings.dialogFieldWidth = 10;
  OpenAt5And8(9, 65);
  std::string text;
  kit.AddInputField(3, 5, "", 3, 20, 20, text);
  m.input.Type("abcdefghijkl");
  StepUntilScriptEnds();
  // Twelve characters put the cursor on position 13, so the 10 visible cells show positions 4 to
  // 13: d to l and the blank under the cursor.
  EXPECT_EQ(Text(8, 28, 10), "defghijkl ");
  EXPECT_EQ(Attr(8, 37), Colour(Fore::White, Back::Blue));
  EXPECT_EQ(Attr(8, 38),
            Colour(Fore::Black, Back::LightGrey));  // never wider than the visible width
  EXPECT_EQ(m.screen.CursorCol(), 37);

  kit.DialogClose();
  OpenAt5And8(9, 65);
  text = "abcdefghijkl";
  kit.AddInputField(3, 5, "", 3, 20, 20, text);
  m.input.Key(keys::kEnd);  // first key: only removes the mark
  // With the mark gone, Home moves the cursor to the first character and the view scrolls back
  // with it.
  m.input.Key(keys::kHome);
  StepUntilScriptEnds();
  EXPECT_EQ(Text(8, 28, 10), "abcdefghij");
  EXPECT_EQ(m.screen.CursorCol(), 28);

  // Afterwards the field shows its start again.
  m.input.Key(keys::kEnd);
  // The unfinished step left item 1 active, so this run edits the same field again. End scrolls
  // the view to the right, which makes the return to the start visible once Enter ends the step.
  m.input.Key(keys::kEnter);
  kit.DialogRun();
  EXPECT_EQ(text, "abcdefghijkl");
  EXPECT_EQ(Text(8, 28, 10), "abcdefghij");
  EXPECT_EQ(Attr(8, 28), Colour(Fore::LightGrey, Back::Blue));
}

TEST_F(DialogTest, LongTextStartsScrolledToItsEnd) {
  kit.settings.dialogFieldWidth = 25;
  OpenAt5And8(9, 65);
  std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  kit.AddInputField(3, 5, "", 3, 20, 40, text);
  StepUntilScriptEnds();
  // The cursor behind the 30th character needs the last 25 cells to be
  // characters 7 to 31.
  EXPECT_EQ(Text(8, 28, 25), "ghijklmnopqrstuvwxyz0123 ");
  // Position 31 is the 25th visible cell: 28 + 24 = 52.
  EXPECT_EQ(m.screen.CursorCol(), 52);
}

// Each ending key of a step, in the middle of three items.
TEST_F(DialogTest, StepEndingKeysMoveBetweenItemsAndReadEnter) {
  // The key that ends the step in item 2, what LastKey returns for it, and the item in which the
  // following step runs.
  struct Case {
    uint16_t key;
    uint16_t lastKey;
    int nextItem;
  };
  // The five keys that move between items all read as Enter, so LastKey does not tell the
  // direction; only the next step's item number does. Esc, F8, PgDn and F10 keep their own code
  // and leave item 2 active.
  const Case textCases[] = {
      {keys::kTab, keys::kEnter, 3},  {keys::kEnter, keys::kEnter, 3},
      {keys::kDown, keys::kEnter, 3}, {keys::kShiftTab, keys::kEnter, 1},
      {keys::kUp, keys::kEnter, 1},   {keys::kEsc, keys::kEsc, 2},
      {keys::kF8, keys::kF8, 2},      {keys::kPgDn, keys::kPgDn, 2},
      {keys::kF10, keys::kF10, 2},
  };
  for (const Case& c : textCases) {
    OpenAt5And8();
    std::string a, b, d;
    kit.AddInputField(2, 2, "", 2, 10, 4, a);
    kit.AddInputField(3, 2, "", 3, 10, 4, b);
    kit.AddInputField(4, 2, "", 4, 10, 4, d);
    // A new dialog starts at item 1; Tab leads to item 2, which has a neighbour on both sides.
    m.input.Key(keys::kTab);
    EXPECT_EQ(kit.DialogRun(), 1);
    m.input.Key(c.key);
    EXPECT_EQ(kit.DialogRun(), 2);
    EXPECT_EQ(kit.LastKey(), c.lastKey) << std::hex << c.key;
    // Esc does not move on, so this step returns the very item that the tested key led to.
    m.input.Key(keys::kEsc);
    EXPECT_EQ(kit.DialogRun(), c.nextItem) << std::hex << c.key;
    kit.DialogClose();
  }
}

TEST_F(DialogTest, ItemNumbersWrapBothWays) {
  OpenAt5And8();
  std::string a, b;
  kit.AddInputField(2, 2, "", 2, 10, 4, a);
  kit.AddInputField(3, 2, "", 3, 10, 4, b);
  std::vector<int> items;
  for (const uint16_t key :
       {keys::kTab, keys::kTab, keys::kTab, keys::kShiftTab, keys::kShiftTab, keys::kShiftTab}) {
    m.input.Key(key);
    items.push_back(kit.DialogRun());
  }
  // The first Tab goes from 1 to 2, the second wraps from 2 to 1, the third goes to 2. Shift-Tab
  // then leads back to 1 and wraps from 1 to 2, where the last step runs.
  EXPECT_EQ(items, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// Items beyond the 75th are dropped without an error: going back from item 1 wraps to the last
// item that was accepted, 75 and not 80.
TEST_F(DialogTest, NoMoreThan75ItemsAreAdded) {
  OpenAt5And8(20, 70);
  // Sized in advance, because the fields keep writing to these strings during the steps and a
  // growing vector would move them.
  std::vector<std::string> texts(80);
  for (int i = 0; i < 80; ++i)
    kit.AddInputField(0, 0, "", 1 + i / 10, 1 + 6 * (i % 10), 4, texts[i]);
  m.input.Key(keys::kShiftTab);  // back from item 1 to the last one
  kit.DialogRun();
  m.input.Key(keys::kEsc);
  EXPECT_EQ(kit.DialogRun(), 75);
}

// Adds radio groups to the dialog fixture. The options stand in one string, separated by colons,
// and the number of the selected one, counted from 1, goes into the caller's variable. That
// variable must live until the dialog is closed or no longer stepped.
class ChoiceTest : public DialogTest {
 protected:
  // The attribute dialog's first group, at screen row 9, column 54.
  void AddArt(int& number) {
    int row = 5;
    int col = 42;
    kit.DialogOpen(row, col, 18, 33, "", -1);
    kit.AddChoiceField(4, 3, "Art  : ", 4, 12, "normal :# :b ", number);
  }
};

// A number of 0 means nothing has been chosen yet: the first option is shown with the bullet, but
// the variable stays 0. The longest option, "normal " with its blank, takes 7 cells, and the 5 of
// " ( ) " make 12, columns 54 to 65; shorter rows are filled to that width.
TEST_F(ChoiceTest, GroupIsDrawnAsABlockWithTheBulletOnTheSelectedOption) {
  int number = 0;
  AddArt(number);
  EXPECT_EQ(Text(9, 45, 7), "Art  : ");
  EXPECT_EQ(Attr(9, 45), Colour(Fore::Black, Back::LightGrey));
  // 0 shows the first option selected; the block is 3 rows of 6 + 5 cells.
  EXPECT_EQ(Text(9, 54, 12), " (\x07) normal ");
  EXPECT_EQ(Text(10, 54, 12), " ( ) #      ");
  EXPECT_EQ(Text(11, 54, 12), " ( ) b      ");
  for (int r = 9; r <= 11; ++r) {
    for (int c = 54; c <= 65; ++c)
      EXPECT_EQ(Attr(r, c), Colour(Fore::Black, Back::Cyan)) << r << "," << c;
  }
  EXPECT_EQ(Attr(9, 66), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Attr(12, 54), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(number, 0);
}

TEST_F(ChoiceTest, HotkeyLettersAndTheHighlightHaveTheirColours) {
  int row = 5;
  int col = 8;
  int number = 2;
  kit.DialogOpen(row, col, 9, 35, "", -1);
  // A caret makes the character behind it the hotkey and is not drawn itself. Option text starts
  // at column 18 + 5 = 23, so the e of "eins" is at 23 and the r of "drei" at 24.
  kit.AddChoiceField(2, 2, "", 2, 10, "^eins:^zwei:d^rei:", number);
  EXPECT_EQ(Text(7, 18, 9), " ( ) eins");
  EXPECT_EQ(Text(8, 18, 9), " (\x07) zwei");
  EXPECT_EQ(Text(9, 18, 9), " ( ) drei");
  EXPECT_EQ(Attr(7, 23), Colour(Fore::Yellow, Back::Cyan));
  EXPECT_EQ(Attr(7, 24), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Attr(9, 24), Colour(Fore::Yellow, Back::Cyan));
  StepUntilScriptEnds();
  // Active: the selected option is highlighted.
  EXPECT_EQ(Attr(8, 19), Colour(Fore::White, Back::Cyan));
  EXPECT_EQ(Attr(8, 24), Colour(Fore::White, Back::Cyan));
  // The hotkey letter keeps its own colour even inside the highlight.
  EXPECT_EQ(Attr(8, 23), Colour(Fore::Yellow, Back::Cyan));
  EXPECT_EQ(Attr(7, 19), Colour(Fore::Black, Back::Cyan));
}

TEST_F(ChoiceTest, KeysMoveTheHighlightAndTheBullet) {
  // The number before the step, the keys of the step, and the number and LastKey expected after
  // it.
  struct Case {
    const char* what;
    int start;
    std::vector<uint16_t> keys;
    int want;
    uint16_t lastKey;
  };
  // Highlight and bullet are separate: the arrows, Home, End, PgUp and PgDn move the highlight,
  // and only Enter or Space puts the bullet there. In the Space case End highlights 3, Space
  // stores 3, Up highlights 2, and F6 ends the step with 3 still stored.
  const Case cases[] = {
      {"Down then Enter selects the second", 0, {keys::kDown, keys::kEnter}, 2, keys::kEnter},
      {"Esc leaves the bullet", 0, {keys::kDown, keys::kEsc}, 0, keys::kEsc},
      {"Space selects and stays",
       0,
       {keys::kEnd, keys::kSpace, keys::kUp, keys::kF6},
       3,
       keys::kF6},
      {"PgUp goes to the first", 3, {keys::kPgUp, keys::kEnter}, 1, keys::kEnter},
      {"Home goes to the first", 3, {keys::kHome, keys::kEnter}, 1, keys::kEnter},
      {"PgDn goes to the last", 1, {keys::kPgDn, keys::kEnter}, 3, keys::kEnter},
      {"Down stops at the last", 2, {keys::kDown, keys::kDown, keys::kEnter}, 3, keys::kEnter},
      {"Up stops at the first", 2, {keys::kUp, keys::kUp, keys::kEnter}, 1, keys::kEnter},
      {"Enter on the shown first option of 0 keeps 0", 0, {keys::kEnter}, 0, keys::kEnter},
      {"Tab ends without selecting", 1, {keys::kDown, keys::kTab}, 1, keys::kEnter},
      {"Left ends without selecting", 1, {keys::kDown, keys::kLeft}, 1, keys::kEnter},
      {"Right ends without selecting", 1, {keys::kDown, keys::kRight}, 1, keys::kEnter},
      {"a letter without a hotkey ends",
       1,
       {keys::kDown, keys::CharKey('x')},
       1,
       keys::CharKey('x')},
  };
  for (const Case& c : cases) {
    int number = c.start;
    AddArt(number);
    for (const uint16_t key : c.keys) m.input.Key(key);
    EXPECT_EQ(kit.DialogRun(), 1) << c.what;
    EXPECT_EQ(number, c.want) << c.what;
    EXPECT_EQ(kit.LastKey(), c.lastKey) << c.what;
    // An empty script shows that the step used every key and did not end on an earlier one.
    EXPECT_TRUE(m.input.script.empty()) << c.what;
    kit.DialogClose();
  }
}

// A hotkey works plain or with Alt, and a click counts anywhere on an option, from its leading
// blank to its text. All of this happens within one DialogRun, which only Esc ends; Esc drops a
// mere highlight but does not undo a selection, so 3 remains.
TEST_F(ChoiceTest, HotkeysAndClicksSelectAndStayInTheGroup) {
  int row = 5;
  int col = 8;
  int number = 1;
  kit.DialogOpen(row, col, 9, 35, "", -1);
  kit.AddChoiceField(2, 2, "", 2, 10, "^eins:^zwei:d^rei:", number);
  m.input.Type("r");
  // The callback runs between two inputs of the same step, so the variable is seen to change at
  // once and not just when the step ends.
  m.input.Then([&] { EXPECT_EQ(number, 3); });
  m.input.Key(keys::AltKey('z'));
  m.input.Then([&] { EXPECT_EQ(number, 2); });
  m.input.Click(7, 26);  // on the first option's text
  m.input.Then([&] { EXPECT_EQ(number, 1); });
  m.input.Click(9, 18);  // on the third option's leading blank
  m.input.Key(keys::kEsc);
  kit.DialogRun();
  EXPECT_EQ(number, 3);
  EXPECT_EQ(kit.LastKey(), keys::kEsc);
  // Inactive again: no highlight, the bullet on the selected option.
  EXPECT_EQ(Text(9, 18, 9), " (\x07) drei");
  EXPECT_EQ(Text(7, 18, 9), " ( ) eins");
  EXPECT_EQ(Attr(9, 19), Colour(Fore::Black, Back::Cyan));
}

// Down has only moved the highlight to option 2; the button ends the step as its key would,
// without selecting, so the number stays 1.
TEST_F(ChoiceTest, ClickOnAButtonEndsTheGroupWithItsKey) {
  int number = 1;
  AddArt(number);
  kit.AddButton(20, 44, " übernehmen "_cp, keys::kF6);
  m.input.Key(keys::kDown);
  m.input.Click(20, 50);
  kit.DialogRun();
  EXPECT_EQ(kit.LastKey(), keys::kF6);
  EXPECT_EQ(number, 1);
}

TEST_F(ChoiceTest, StepsGoThroughGroupsAndFields) {
  int row = 5;
  int col = 42;
  int kind = 0;
  int duration = 0;
  kit.DialogOpen(row, col, 18, 33, "", -1);
  kit.AddChoiceField(4, 3, "Art  : ", 4, 12, "normal :# :b ", kind);
  kit.AddChoiceField(8, 3, "Takt : ", 8, 12, "1/1 :1/2 :1/4 :1/8 :1/16 :1/32 ", duration);
  // Six options from row 5 + 8 = 13 on put the last one on row 18.
  EXPECT_EQ(Text(18, 54, 10), " ( ) 1/32 ");
  m.input.Key(keys::kDown);
  m.input.Key(keys::kEnter);
  EXPECT_EQ(kit.DialogRun(), 1);
  m.input.Key(keys::kEnd);
  m.input.Key(keys::kSpace);
  // Left goes back to the previous item, as the third step's return value 1 shows, and reads as
  // Enter. The 6 was stored by Space before it.
  m.input.Key(keys::kLeft);
  EXPECT_EQ(kit.DialogRun(), 2);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
  m.input.Key(keys::kEsc);
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(duration, 6);
}

// A click on an option of a group that is not active moves to that group
// and sets the option, from a group or a text field alike; the step goes
// on in that group, and its keys work there.
TEST_F(ChoiceTest, AClickOnAnotherGroupsOptionMovesThereAndSetsIt) {
  int row = 5;
  int col = 42;
  int kind = 0;
  int duration = 0;
  std::string text = "ab";
  kit.DialogOpen(row, col, 18, 33, "", -1);
  kit.AddChoiceField(4, 3, "Art  : ", 4, 12, "normal :# :b ", kind);
  kit.AddChoiceField(8, 3, "Takt : ", 8, 12, "1/1 :1/2 :1/4 :1/8 :1/16 :1/32 ", duration);
  kit.AddInputField(16, 3, "", 16, 12, 4, text);
  kit.AddButton(20, 44, " übernehmen "_cp, keys::kF6);
  // "Art" is active: a click on "1/8" of "Takt".
  m.input.Click(16, 60);
  m.input.Then([&] {
    EXPECT_EQ(duration, 4);
    EXPECT_EQ(kind, 0);
    // "Takt" is the active group now, highlighted on its new option.
    EXPECT_EQ(Attr(16, 55), Colour(Fore::White, Back::Cyan));
    EXPECT_EQ(Attr(9, 55), Colour(Fore::Black, Back::Cyan));
  });
  m.input.Key(keys::kDown);  // the group's own keys: on to "1/16"
  m.input.Key(keys::kEnter);
  // The step began in item 1 and ended in item 2; the returned number is that of the item in which
  // it ended.
  EXPECT_EQ(kit.DialogRun(), 2);
  EXPECT_EQ(duration, 5);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);

  // The text field is active (Enter moved on): a click on "b" of "Art".
  m.input.Type("x");
  m.input.Click(11, 56);
  // Leaving the field by the first click stores "x" without ending the step; it goes on in "Art"
  // until the button's key ends it there, hence the 1.
  m.input.Click(20, 50);  // then the button
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(kit.LastKey(), keys::kF6);
  // Clicks beside every option and on the block's frame row change nothing.
  for (const auto& [r, c] : {std::pair{8, 60}, std::pair{9, 66}, std::pair{15, 53}}) {
    m.input.Click(r, c);
  }
  m.input.Key(keys::kEsc);
  EXPECT_EQ(kit.DialogRun(), 1);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(duration, 5);
}

// Without options not even the label is drawn, and no item number is used up.
TEST_F(ChoiceTest, EmptyOptionsGiveNoGroup) {
  OpenAt5And8();
  int number = 1;
  std::string text;
  const std::string before = m.screen.Row(7);
  kit.AddChoiceField(2, 2, "Leer : ", 2, 10, "", number);
  EXPECT_EQ(m.screen.Row(7), before);
  kit.AddInputField(3, 2, "", 3, 10, 4, text);
  m.input.Type("x");
  m.input.Key(keys::kEnter);
  EXPECT_EQ(kit.DialogRun(), 1);  // the text field is the first item
  EXPECT_EQ(text, "x");
}

TEST_F(DialogTest, CloseRemovesWindowButtonsAndResetsInputSettings) {
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  kit.AddMouseField(1, 1, 1, 5, keys::kF1);  // before the dialog: stays
  // Taken with the shaded background in place, so that the comparison after closing also catches
  // leftovers of the frame, its shadow and the buttons.
  const std::vector<Cell> before = Cells();
  OpenAt5And8();
  std::string text;
  kit.AddInputField(3, 5, "", 3, 22, 4, text);
  kit.AddButton(11, 26, " übernehmen "_cp, keys::kF8);
  kit.AddButton(9, 10, " zwei "_cp, keys::kF9);
  kit.DialogClose();
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(kit.OpenWindowCount(), 0);
  EXPECT_EQ(kit.MouseFieldCount(), 1);
  EXPECT_EQ(kit.settings.inputMarkColour, Colour(Fore::White, Back::Black));

  // The first two clicks fall where the buttons were and give no key now; GetKey passes over them
  // and returns F1 from the mouse field added before the dialog.
  m.input.Click(11, 30);
  m.input.Click(9, 12);
  m.input.Click(1, 2);
  EXPECT_EQ(kit.GetKey(), keys::kF1);
}

// A dialog opened with frame 0 has no window of its own, so closing it must not take the topmost
// window, which belongs to someone else. Its button is removed all the same.
TEST_F(DialogTest, CloseWithoutAWindowLeavesOtherWindowsOpen) {
  kit.OpenWindow(2, 2, 5, 10, Colour(Fore::Black, Back::LightGrey), 1, 0);
  int row = 5;
  int col = 8;
  kit.DialogOpen(row, col, 9, 35, "", 0);
  kit.AddButton(11, 26, " ok "_cp, keys::kF8);
  kit.DialogClose();
  EXPECT_EQ(kit.OpenWindowCount(), 1);
  EXPECT_EQ(kit.MouseFieldCount(), 0);
}

}  // namespace
}  // namespace zd
