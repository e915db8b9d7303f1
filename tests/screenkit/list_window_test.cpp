// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list window, the text window and the bevel frames on the headless
// machine: paging, highlight, mouse areas, window size and colours.
#include "screenkit/list_window.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

namespace zd {
namespace {

// The archive browser's geometry: frame on row 5 from column 2, lines on
// rows 6 to 21 from column 3, 51 characters wide.
constexpr ListPlace kArchive{28, 3, 4, 16, 51};
constexpr int kNoReturn = -1;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class ListWindowTest : public ::testing::Test {
 protected:
  ListWindowTest() : machine("/nonexistent"), kit(machine.platform), app(machine.platform, kit) {
    kit.KitInit();
    kit.WindowStackInit();
    kit.ClearScreen(Colour(Fore::LightGrey, Back::Black));
  }

  void Fill(int count) {
    for (int k = 1; k <= count; ++k) {
      app.listItems[static_cast<std::size_t>(k)] = LineText(k);
    }
  }
  // "Zeile 07" and blanks up to 51 characters.
  static std::string LineText(int k) {
    std::string text = "Zeile " + std::string(k < 10 ? "0" : "") + std::to_string(k);
    text.resize(51, ' ');
    return text;
  }

  // Runs the list with the script given so far; kNoReturn when the script
  // ended while the list still waited.
  int Select(const ListPlace& place, int first = 1) {
    app.listFirst = first;
    try {
      return SelectFromList(app, listTitle, place);
    } catch (const headless::ScriptEnded&) {
      return kNoReturn;
    }
  }

  void Keys(uint16_t key, int times = 1) {
    for (int i = 0; i < times; ++i) machine.input.Key(key);
  }
  std::string Text(int row, int col, int count) const {
    return Cp437ToUtf8(machine.screen.Text(row, col, count));
  }
  uint8_t Attr(int row, int col) const { return machine.screen.Attr(row, col); }

  // The line shown on list row i (1 = top row) of the archive geometry.
  std::string Shown(int i) const { return machine.screen.Text(5 + i, 3, 51); }

  headless::HeadlessMachine machine;
  Kit kit;
  WindowScreen app;
  std::string listTitle;
};

TEST_F(ListWindowTest, DownMovesTheHighlightThenScrollsByOneLine) {
  struct Case {
    int downs;
    int topLine;       // line on the top row
    int highlightRow;  // list row of the highlight, 1 = top
    int chosen;        // Enter picks
  };
  const Case cases[] = {
      {0, 1, 1, 1},    {1, 1, 2, 2},     {15, 1, 16, 16},  {16, 2, 16, 17},
      {17, 3, 16, 18}, {27, 13, 16, 28}, {40, 13, 16, 28},  // Down on the last line stays
  };
  for (const Case& c : cases) {
    machine.input.script.clear();
    kit.ClearScreen(Colour(Fore::LightGrey, Back::Black));
    Fill(28);
    Keys(keys::kDown, c.downs);
    EXPECT_EQ(Select(kArchive), kNoReturn);
    for (int i = 1; i <= 16; ++i) {
      const int line = c.topLine + i - 1;
      ASSERT_EQ(Shown(i), LineText(line)) << c.downs << " downs, row " << i;
      const uint8_t expected = i == c.highlightRow ? 0x0F : 0x70;
      ASSERT_EQ(Attr(5 + i, 3), expected) << c.downs << " downs, row " << i;
      ASSERT_EQ(Attr(5 + i, 53), expected) << c.downs << " downs, row " << i;
    }
    EXPECT_EQ(app.listFirst, c.topLine) << c.downs;
    kit.CloseWindow();

    machine.input.script.clear();
    Keys(keys::kDown, c.downs);
    Keys(keys::kEnter);
    EXPECT_EQ(Select(kArchive), c.chosen) << c.downs;
    kit.CloseWindow();
  }
}

TEST_F(ListWindowTest, UpOnTheTopRowScrollsBack) {
  Fill(28);
  // Line 2 first, on the top row: Up brings line 1 onto the top row.
  Keys(keys::kUp);
  EXPECT_EQ(Select(kArchive, 2), kNoReturn);
  for (int i = 1; i <= 16; ++i) ASSERT_EQ(Shown(i), LineText(i)) << i;
  EXPECT_EQ(Attr(6, 3), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Attr(7, 3), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(app.listFirst, 1);
  kit.CloseWindow();

  // Scrolled down to 17, back up: the page only moves once the highlight
  // is on the top row; Up on line 1 stays there.
  struct Case {
    int ups;
    int topLine;
    int chosen;
  };
  for (const Case& c : {Case{15, 2, 2}, Case{16, 1, 1}, Case{20, 1, 1}}) {
    machine.input.script.clear();
    Keys(keys::kDown, 16);
    Keys(keys::kUp, c.ups);
    EXPECT_EQ(Select(kArchive), kNoReturn);
    EXPECT_EQ(Shown(1), LineText(c.topLine)) << c.ups;
    EXPECT_EQ(Attr(6, 3), Colour(Fore::White, Back::Black)) << c.ups;
    EXPECT_EQ(Attr(7, 3), Colour(Fore::Black, Back::LightGrey)) << c.ups;
    kit.CloseWindow();
    machine.input.script.clear();
    Keys(keys::kDown, 16);
    Keys(keys::kUp, c.ups);
    Keys(keys::kEnter);
    EXPECT_EQ(Select(kArchive), c.chosen) << c.ups;
    kit.CloseWindow();
  }
}

TEST_F(ListWindowTest, WindowFrameButtonsAndScrollBar) {
  Fill(28);
  listTitle = " Lied auswählen "_cp;
  EXPECT_EQ(Select(kArchive), kNoReturn);
  EXPECT_EQ(app.textWindowFrame, 1);
  // The list's title stays behind for the error box.
  EXPECT_EQ(app.windowTitle, listTitle);
  EXPECT_EQ(kit.OpenWindowCount(), 1);
  // Single-line frame, black on light grey, rows 5-22, columns 2-54.
  EXPECT_EQ(Text(5, 2, 1), "┌");
  EXPECT_EQ(Text(22, 2, 1), "└");
  EXPECT_EQ(Text(22, 54, 1), "┘");
  EXPECT_EQ(Text(13, 2, 1), "│");
  EXPECT_EQ(Attr(5, 2), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Attr(22, 54), Colour(Fore::Black, Back::LightGrey));
  // Title centred in the top frame line: 2 + (53 - 16) / 2 = 20.
  EXPECT_EQ(Text(5, 20, 16), " Lied auswählen ");
  EXPECT_EQ(Attr(5, 20), Colour(Fore::Black, Back::LightGrey));
  // The shadow on the right starts on the window's second row.
  EXPECT_EQ(Attr(6, 55), Colour(Fore::LightGrey, Back::Black));
  // "[-]" and "[ Abbruch ]" in black on cyan in the frame lines.
  EXPECT_EQ(Text(5, 3, 3), "[-]");
  EXPECT_EQ(Attr(5, 3), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Attr(5, 5), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Text(22, 42, 11), "[ Abbruch ]");
  EXPECT_EQ(Attr(22, 42), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Attr(22, 52), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Attr(22, 53), Colour(Fore::Black, Back::LightGrey));
  // The scroll bar replaces the right frame line beside the list rows.
  EXPECT_EQ(machine.screen.Get(6, 54).ch, 0x1E);
  EXPECT_EQ(machine.screen.Get(7, 54).ch, 0xB1);
  EXPECT_EQ(machine.screen.Get(20, 54).ch, 0xB1);
  EXPECT_EQ(machine.screen.Get(21, 54).ch, 0x1F);
  // The mouse areas and their keys.
  EXPECT_EQ(kit.FieldKeyAt(5, 3), keys::kEsc);
  EXPECT_EQ(kit.FieldKeyAt(5, 5), keys::kEsc);
  EXPECT_EQ(kit.FieldKeyAt(5, 6), 0);
  EXPECT_EQ(kit.FieldKeyAt(22, 42), keys::kEsc);
  EXPECT_EQ(kit.FieldKeyAt(22, 52), keys::kEsc);
  EXPECT_EQ(kit.FieldKeyAt(22, 41), 0);
  EXPECT_EQ(kit.FieldKeyAt(6, 3), keys::kF8);
  EXPECT_EQ(kit.FieldKeyAt(21, 53), keys::kF8);
  EXPECT_EQ(kit.FieldKeyAt(6, 54), keys::kUp);
  EXPECT_EQ(kit.FieldKeyAt(21, 54), keys::kDown);
}

TEST_F(ListWindowTest, TheListsMouseAreasGoWithItsWindow) {
  Fill(3);
  const int before = kit.MouseFieldCount();
  Keys(keys::kEnter);
  EXPECT_EQ(Select(kArchive), 1);
  EXPECT_GT(kit.MouseFieldCount(), before);
  kit.CloseWindow();
  EXPECT_EQ(kit.MouseFieldCount(), before);
  for (const auto& [row, col] : {std::pair{5, 3}, {22, 45}, {10, 20}, {6, 54}, {21, 54}}) {
    EXPECT_EQ(kit.FieldKeyAt(row, col), 0) << row << "," << col;
  }
  // The screen under the list is back.
  EXPECT_EQ(Text(5, 2, 1), " ");
  EXPECT_EQ(Attr(5, 2), Colour(Fore::LightGrey, Back::Black));
}

TEST_F(ListWindowTest, ClicksOnTheFrameButtonsCancel) {
  struct Case {
    int row, col;
  };
  for (const Case& c : {Case{5, 3}, Case{5, 5}, Case{22, 42}, Case{22, 52}}) {
    machine.input.script.clear();
    Fill(28);
    machine.input.Click(c.row, c.col);
    EXPECT_EQ(Select(kArchive), 0) << c.row << "," << c.col;
    // Cancelled: the window is still open for the caller's continuation.
    EXPECT_EQ(kit.OpenWindowCount(), 1);
    kit.CloseWindow();
  }
  Keys(keys::kEsc);
  EXPECT_EQ(Select(kArchive), 0);
  kit.CloseWindow();
}

TEST_F(ListWindowTest, ClicksOnTheLinesPickThePageLineUnderThem) {
  Fill(3);
  // A short list: three lines shown, the rows below stay blank.
  EXPECT_EQ(Select(ListPlace{3, 3, 4, 16, 51}), kNoReturn);
  EXPECT_EQ(Shown(3), LineText(3));
  EXPECT_EQ(Shown(4), std::string(51, ' '));
  EXPECT_EQ(Attr(9, 3), Colour(Fore::Black, Back::LightGrey));
  kit.CloseWindow();

  struct Case {
    int row;
    int chosen;  // kNoReturn: the click did nothing
  };
  const Case cases[] = {{6, 1}, {7, 2}, {8, 3}, {9, kNoReturn}, {14, kNoReturn}, {21, kNoReturn}};
  for (const Case& c : cases) {
    machine.input.script.clear();
    // Each case is a click of its own, not the second half of a double-click.
    machine.input.Advance(kit.settings.doubleClickTicks);
    machine.input.Click(c.row, 20);
    EXPECT_EQ(Select(ListPlace{3, 3, 4, 16, 51}), c.chosen) << c.row;
    kit.CloseWindow();
  }

  // The highlight stays where it was after an ignored click.
  machine.input.script.clear();
  Keys(keys::kDown);
  machine.input.Click(12, 20);
  Keys(keys::kEnter);
  EXPECT_EQ(Select(ListPlace{3, 3, 4, 16, 51}), 2);
  kit.CloseWindow();

  // On a scrolled page the rows count from the line on the top row.
  Fill(28);
  machine.input.script.clear();
  Keys(keys::kDown, 18);  // lines 4 to 19 shown
  machine.input.Click(6, 10);
  EXPECT_EQ(Select(kArchive), 4);
  kit.CloseWindow();
  machine.input.script.clear();
  Keys(keys::kDown, 18);
  machine.input.Click(21, 10);
  EXPECT_EQ(Select(kArchive), 19);
  kit.CloseWindow();
}

TEST_F(ListWindowTest, F8PicksTheLineUnderThePointer) {
  Fill(28);
  struct Case {
    int pointerRow;
    int chosen;  // kNoReturn: the key did nothing
  };
  const Case cases[] = {{6, 1},          {10, 5},        {21, 16},       {5, kNoReturn},
                        {22, kNoReturn}, {3, kNoReturn}, {25, kNoReturn}};
  for (const Case& c : cases) {
    machine.input.script.clear();
    machine.input.Move(c.pointerRow, 70);  // beside the window: only the row counts
    Keys(keys::kF8);
    EXPECT_EQ(Select(kArchive), c.chosen) << c.pointerRow;
    kit.CloseWindow();
  }
  // With the pointer off the lines F8 leaves the highlight where it was.
  machine.input.script.clear();
  machine.input.Move(23, 10);
  Keys(keys::kDown);
  Keys(keys::kF8);
  Keys(keys::kEnter);
  EXPECT_EQ(Select(kArchive), 2);
  kit.CloseWindow();
}

TEST_F(ListWindowTest, ScrollBarArrowsActAsUpAndDown) {
  Fill(28);
  for (int i = 0; i < 17; ++i) machine.input.Click(21, 54);
  machine.input.Click(6, 54);
  Keys(keys::kEnter);
  EXPECT_EQ(Select(kArchive), 17);
}

TEST_F(ListWindowTest, PointerShownWhileWaitingHiddenOtherwise) {
  Fill(5);
  std::optional<bool> shownWhileWaiting;
  machine.input.Then([&] { shownWhileWaiting = machine.input.MouseShown(); });
  Keys(keys::kEnter);
  EXPECT_EQ(Select(kArchive), 1);
  EXPECT_EQ(shownWhileWaiting, std::optional<bool>(true));
  EXPECT_FALSE(machine.input.MouseShown());
}

TEST_F(ListWindowTest, ATitleLongerThanTheLinesWidensTheWindow) {
  for (int k = 1; k <= 3; ++k) app.listItems[static_cast<std::size_t>(k)] = "abcdefghijklmnop";
  listTitle = " ein sehr langer Titel ";  // 23 characters
  EXPECT_EQ(Select(ListPlace{3, 11, 4, 5, 12}), kNoReturn);
  // Frame from column 10 to 10 + 23 + 1 = 34; the title fills it, "[-]"
  // over its start.
  EXPECT_EQ(Text(5, 10, 1), "┌");
  EXPECT_EQ(Text(5, 11, 23), "[-]n sehr langer Titel ");
  EXPECT_EQ(Text(5, 34, 1), "┐");
  EXPECT_EQ(Text(8, 34, 1), "│");
  EXPECT_EQ(Text(11, 34, 1), "┘");
  // The lines keep their column and width: twelve characters from column
  // 11, the scroll bar right after them, the window's colour beyond.
  EXPECT_EQ(Text(6, 11, 12), "abcdefghijkl");
  EXPECT_EQ(Attr(6, 11), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Attr(6, 22), Colour(Fore::White, Back::Black));
  EXPECT_EQ(machine.screen.Get(6, 23).ch, 0x1E);
  EXPECT_EQ(machine.screen.Get(10, 23).ch, 0x1F);
  EXPECT_EQ(Text(7, 24, 10), std::string(10, ' '));
  EXPECT_EQ(Attr(7, 24), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Text(11, 11, 11), "[ Abbruch ]");
  EXPECT_EQ(kit.FieldKeyAt(7, 22), keys::kF8);
  EXPECT_EQ(kit.FieldKeyAt(7, 24), 0);
}

TEST_F(ListWindowTest, OneRowListHasNoScrollBar) {
  app.listItems[1] = "eins";
  app.listItems[2] = "zwei";
  listTitle = "";
  Keys(keys::kDown);
  EXPECT_EQ(Select(ListPlace{2, 3, 4, 1, 10}), kNoReturn);
  // Down on the only row scrolls: line 2 on it, highlighted.
  EXPECT_EQ(Text(6, 3, 10), "zwei      ");
  EXPECT_EQ(Attr(6, 3), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Text(6, 13, 1), "│");
  EXPECT_EQ(kit.FieldKeyAt(6, 13), 0);
}

TEST_F(ListWindowTest, TextWindowFitsItsLongestLine) {
  app.textWindowFrame = 2;
  ShowTextWindow(app, TextWindowPlace{10, 10, Fore::Yellow, Back::Red}, " Titel ",
                 {"kurz", "eine lange Zeile", ""});
  EXPECT_EQ(kit.OpenWindowCount(), 1);
  // 5 rows, 18 columns: rows 10-14, columns 10-27, double frame, yellow on red.
  EXPECT_EQ(Text(10, 10, 1), "╔");
  EXPECT_EQ(Text(10, 27, 1), "╗");
  EXPECT_EQ(Text(14, 10, 1), "╚");
  EXPECT_EQ(Text(14, 27, 1), "╝");
  EXPECT_EQ(Text(10, 15, 7), " Titel ");  // 10 + (18 - 7) / 2
  EXPECT_EQ(Attr(10, 15), Colour(Fore::Yellow, Back::Red));
  EXPECT_EQ(Text(11, 11, 16), "kurz            ");
  EXPECT_EQ(Text(12, 11, 16), "eine lange Zeile");
  EXPECT_EQ(Attr(12, 11), Colour(Fore::Yellow, Back::Red));
  EXPECT_EQ(Attr(13, 26), Colour(Fore::Yellow, Back::Red));
  EXPECT_EQ(app.printColour, Colour(Fore::Yellow, Back::Red));
  // Shadow right of the window and below it.
  EXPECT_EQ(Attr(11, 28), Colour(Fore::LightGrey, Back::Black));
  EXPECT_EQ(Attr(15, 12), Colour(Fore::LightGrey, Back::Black));
  kit.CloseWindow();
  EXPECT_EQ(Text(10, 10, 1), " ");
}

TEST_F(ListWindowTest, BevelFrames) {
  struct Case {
    const char* style;
    uint8_t light, dark;
  };
  for (const Case& c : {Case{"hoch", 0x3B, 0x38}, Case{"tief", 0x38, 0x3B}}) {
    kit.ClearScreen(Colour(Fore::LightGrey, Back::Black));
    DrawBevelFrame(app, BevelFrame{7, 6, 56, 14, c.style});
    EXPECT_FALSE(machine.screen.CursorVisible());
    // Rows 6 to 21, columns 7 to 64.
    EXPECT_EQ(Text(6, 7, 58), "┌" + Repeat("─", 56) + "┐") << c.style;
    EXPECT_EQ(Attr(6, 7), c.light) << c.style;
    EXPECT_EQ(Attr(6, 63), c.light) << c.style;
    EXPECT_EQ(Attr(6, 64), c.dark) << c.style;
    for (int row = 7; row <= 20; ++row) {
      ASSERT_EQ(Text(row, 7, 58), "│" + std::string(56, ' ') + "│") << c.style << row;
      ASSERT_EQ(Attr(row, 7), c.light) << c.style << row;
      ASSERT_EQ(Attr(row, 30), c.light) << c.style << row;
      ASSERT_EQ(Attr(row, 64), c.dark) << c.style << row;
    }
    EXPECT_EQ(Text(21, 7, 58), "└" + Repeat("─", 56) + "┘") << c.style;
    EXPECT_EQ(Attr(21, 7), c.light) << c.style;
    EXPECT_EQ(Attr(21, 8), c.dark) << c.style;
    EXPECT_EQ(Attr(21, 64), c.dark) << c.style;
    // Nothing outside.
    for (int col = 6; col <= 65; ++col) {
      ASSERT_EQ(Attr(5, col), Colour(Fore::LightGrey, Back::Black)) << col;
      ASSERT_EQ(Attr(22, col), Colour(Fore::LightGrey, Back::Black)) << col;
    }
    for (int row = 5; row <= 22; ++row) {
      ASSERT_EQ(Attr(row, 6), Colour(Fore::LightGrey, Back::Black)) << row;
      ASSERT_EQ(Attr(row, 65), Colour(Fore::LightGrey, Back::Black)) << row;
    }
  }
}

}  // namespace
}  // namespace zd
