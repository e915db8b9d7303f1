// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kit's basic layer on the headless machine: windows and what they
// restore, titles, buttons, mouse fields, scroll bars, keys and weekdays.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "screenkit/kit.h"

namespace zd {
namespace {

using Cells = std::array<Cell, Screen::kRows * Screen::kCols>;

// Each test gets its own machine and kit, with the window stack ready and no window open. Tests
// usually fill the screen with a pattern, take a Snapshot, let the kit draw, and compare the
// screen with the copy through FirstDifference. Input is queued in m.input before the kit is asked
// for it.
class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    kit.KitInit();
    // EXPECT rather than ASSERT, because ASSERT returns from the function on failure and gtest
    // does not allow that in a constructor.
    EXPECT_TRUE(kit.WindowStackInit());
  }

  // Every cell different from its neighbours, in character and attribute,
  // so that a restore that is off by one cell shows.
  void FillPattern() {
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        // The characters run from '!' (33) to 33 + 89 = 122, so the pattern holds no blank and no
        // frame character. Row 1, column 1 gets 33 + 8 = 41, a ')', with attribute 13 + 5 = 18.
        m.screen.Put(r, c,
                     Cell{static_cast<uint8_t>('!' + (r * 7 + c) % 90),
                          static_cast<uint8_t>((r * 13 + c * 5) % 256)});
      }
    }
  }
  // The cell at row r, column c goes to index (r - 1) * 80 + c - 1, so row 2, column 1 is index
  // 80. FirstDifference turns an index back the same way.
  Cells Snapshot() const {
    Cells out;
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c)
        out[(r - 1) * Screen::kCols + c - 1] = m.screen.Get(r, c);
    }
    return out;
  }
  // The first cell that differs, for a readable failure.
  static std::string FirstDifference(const Cells& a, const Cells& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!(a[i] == b[i])) {
        return "row " + std::to_string(i / Screen::kCols + 1) + " col " +
               std::to_string(i % Screen::kCols + 1);
      }
    }
    return "none";
  }
  // Turns the end of the script into a value, so a test can compare "no key came" like any other
  // result.
  uint16_t KeyOrEnd() {
    try {
      return kit.GetKey();
    } catch (const headless::ScriptEnded&) {
      return 0xFFFF;
    }
  }

  // m comes first because kit is built from its platform, and members are built in order of
  // declaration.
  headless::HeadlessMachine m{"home"};
  Kit kit{m.platform};
};

TEST_F(KitTest, OverlappingWindowsClosedInReverseRestoreEveryCell) {
  FillPattern();
  const Cells before = Snapshot();
  // The arguments are row, column, height, width, colour, frame style and shadow. The answer is -1
  // when the window was opened and 0 when it was not.
  ASSERT_EQ(kit.OpenWindow(5, 10, 8, 30, Colour(Fore::White, Back::Blue), 1, 2), -1);
  const Cells withFirst = Snapshot();
  // This window covers rows 8-17 and columns 25-64, part of the first window and of its shadow.
  // What it saves therefore includes them, and closing it must bring back the first window before
  // that one restores the pattern.
  ASSERT_EQ(kit.OpenWindow(8, 25, 10, 40, Colour(Fore::Yellow, Back::Red), 2, 2), -1);
  EXPECT_EQ(kit.OpenWindowCount(), 2);

  EXPECT_EQ(kit.CloseWindow(), -1);
  EXPECT_EQ(FirstDifference(Snapshot(), withFirst), "none");
  EXPECT_EQ(kit.CloseWindow(), -1);
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");

  EXPECT_EQ(kit.CloseWindow(), 0);  // none left: nothing happens
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");
}

TEST_F(KitTest, WindowAtTheScreenEdgeRestoresWhatIsOnScreen) {
  FillPattern();
  const Cells before = Snapshot();
  // The right edge is 60 + 21 - 1 = 80, the last column, so the shadow to its right has no cells
  // on the screen.
  kit.OpenWindow(20, 60, 6, 21, Colour(Fore::White, Back::Blue), 2,
                 2);  // shadow and last row fall off
  kit.CloseWindow();
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");
}

TEST_F(KitTest, FrameStylesDrawTheirCharactersInTheWindowColour) {
  struct Case {
    int frame;
    std::string corners;  // top-left, top-right, bottom-left, bottom-right
    uint8_t horizontal, vertical;
  };
  const Case cases[] = {
      {0, "    ", ' ', ' '},
      {1, "\xDA\xBF\xC0\xD9", 0xC4, 0xB3},
      {2, "\xC9\xBB\xC8\xBC", 0xCD, 0xBA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Without a fresh pattern, frame style 0 could pass on blanks that were there already: it
    // draws its border in spaces.
    FillPattern();
    // The window covers rows 4-8 and columns 6-17, which leaves 12 - 2 = 10 columns between the
    // side frames.
    kit.OpenWindow(4, 6, 5, 12, Colour(Fore::Yellow, Back::Cyan), c.frame, 0);
    EXPECT_EQ(m.screen.Text(4, 6, 1) + m.screen.Text(4, 17, 1) + m.screen.Text(8, 6, 1) +
                  m.screen.Text(8, 17, 1),
              c.corners);
    EXPECT_EQ(m.screen.Text(4, 7, 10), std::string(10, static_cast<char>(c.horizontal)));
    EXPECT_EQ(m.screen.Text(8, 7, 10), std::string(10, static_cast<char>(c.horizontal)));
    for (int r = 5; r <= 7; ++r) {
      EXPECT_EQ(m.screen.Get(r, 6).ch, c.vertical);
      EXPECT_EQ(m.screen.Get(r, 17).ch, c.vertical);
      EXPECT_EQ(m.screen.Text(r, 7, 10), std::string(10, ' '));
    }
    for (int r = 4; r <= 8; ++r) {
      for (int col = 6; col <= 17; ++col)
        EXPECT_EQ(m.screen.Attr(r, col), Colour(Fore::Yellow, Back::Cyan)) << r << "," << col;
    }
    kit.CloseWindow();
  }
}

TEST_F(KitTest, ShadowRecoloursTheStripRightAndTheRowBelowKeepingCharacters) {
  FillPattern();
  const Cells before = Snapshot();
  // Rows 5-9, columns 10-29; the shadow takes columns 30-31 of rows 6-10
  // and row 10 from column 12 on.
  kit.OpenWindow(5, 10, 5, 20, Colour(Fore::White, Back::Blue), 1, 2);
  // The range reaches beyond the window and its shadow on all four sides, so a cell recoloured by
  // mistake just outside them shows as well.
  for (int r = 4; r <= 11; ++r) {
    for (int c = 8; c <= 33; ++c) {
      const bool inside = r >= 5 && r <= 9 && c >= 10 && c <= 29;
      const bool right = r >= 6 && r <= 10 && (c == 30 || c == 31);
      // Columns 10 and 11 of row 10 are left out: the shadow is shifted two columns to the right
      // and leaves them as they were.
      const bool below = r == 10 && c >= 12 && c <= 31;
      const Cell old = before[(r - 1) * Screen::kCols + c - 1];
      const Cell now = m.screen.Get(r, c);
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      if (inside) {
        EXPECT_EQ(now.attr, Colour(Fore::White, Back::Blue));
      } else if (right || below) {
        EXPECT_EQ(now, (Cell{old.ch, 0x07}));
      } else {
        EXPECT_EQ(now, old);
      }
    }
  }
}

TEST_F(KitTest, NoShadowAndNoColourLeaveTheSurroundingsAlone) {
  FillPattern();
  const Cells before = Snapshot();
  kit.OpenWindow(5, 10, 5, 20, Colour(Fore::White, Back::Blue), 1, 0);
  // With a shadow these two cells would be recoloured. The indexes are row 6, column 30 (5 * 80 +
  // 29) and row 10, column 15 (9 * 80 + 14).
  EXPECT_EQ(m.screen.Get(6, 30), before[5 * Screen::kCols + 29]);
  EXPECT_EQ(m.screen.Get(10, 15), before[9 * Screen::kCols + 14]);
  // Output beside a window without shadow is no part of it and survives
  // its closing.
  kit.Print(6, 30, "#", Colour(Fore::White, Back::Red));
  kit.Print(10, 15, "#", Colour(Fore::White, Back::Red));
  kit.CloseWindow();
  EXPECT_EQ(m.screen.Get(6, 30), (Cell{'#', 0x4F}));
  EXPECT_EQ(m.screen.Get(10, 15), (Cell{'#', 0x4F}));
  // Overwrites the two '#' cells, so that before describes the screen again.
  FillPattern();

  // Colour 0 pushes a window without drawing; closing still restores what
  // was written on it meanwhile.
  kit.OpenWindow(5, 10, 5, 20, Colour{}, 1, 2);
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");
  kit.Print(7, 12, "xxxx", Colour(Fore::White, Back::Red));
  kit.CloseWindow();
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");
}

TEST_F(KitTest, FiftyFirstWindowOpensNothing) {
  FillPattern();
  const Cells before = Snapshot();
  // The windows step right by one column and overlap heavily, so closing them tests the whole
  // chain of saved cells. The blue background keeps the colour from being 0 even when i % 7 is 0;
  // colour 0 would push a window without drawing it.
  for (int i = 0; i < Kit::kMaxWindows; ++i)
    ASSERT_EQ(kit.OpenWindow(1 + i % 20, 1 + i, 4, 10, Colour(static_cast<Fore>(i % 7), Back::Blue),
                             1, 2),
              -1);
  const Cells full = Snapshot();
  // A full stack refuses the window: the answer is 0, and neither the count nor the screen
  // changes. The closing loop below would fail if the refused window had disturbed the stack.
  EXPECT_EQ(kit.OpenWindow(2, 2, 10, 10, Colour(Fore::White, Back::Red), 2, 2), 0);
  EXPECT_EQ(kit.OpenWindowCount(), Kit::kMaxWindows);
  EXPECT_EQ(FirstDifference(Snapshot(), full), "none");
  for (int i = 0; i < Kit::kMaxWindows; ++i) EXPECT_EQ(kit.CloseWindow(), -1);
  EXPECT_EQ(FirstDifference(Snapshot(), before), "none");
}

TEST_F(KitTest, TitlePositions) {
  struct Case {
    // 1 to 3 are left, centre and right on the top edge, 4 to 6 the same on the bottom edge, and 7
    // is the centre of the first inner row. For " Ab " the columns are 10 + 4 = 14, 10 + (30 - 4)
    // / 2 = 23 and 10 + 30 - 2 - 4 = 34.
    int pos;
    std::string title;
    int row, col;
  };
  // Window rows 5-12, columns 10-39 (width 30).
  const Case cases[] = {
      {1, " Ab ", 5, 14},  {2, " Ab ", 5, 23},  {3, " Ab ", 5, 34},
      {4, " Ab ", 12, 14}, {5, " Ab ", 12, 23}, {6, " Ab ", 12, 34},
      {7, " Ab ", 6, 23},  {2, " Abc ", 5, 22},  // (30 - 5) / 2 rounds down
      {3, " Abc ", 5, 33},                       // ends two columns before the right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    kit.ClearScreen(Colour(Fore::LightGrey, Back::Black));
    kit.OpenWindow(5, 10, 8, 30, Colour(Fore::White, Back::Blue), 2, 0);
    kit.WindowTitle(c.pos, c.title, Colour(Fore::Yellow, Back::Red));
    const int n = static_cast<int>(c.title.size());
    EXPECT_EQ(m.screen.Text(c.row, c.col, n), c.title);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(m.screen.Attr(c.row, c.col + i), Colour(Fore::Yellow, Back::Red));
    if (c.pos != 7) {  // 7 fills the whole row in the title colour
      // The cells on either side keep the window colour, so the title recolours no more than its
      // own length.
      EXPECT_EQ(m.screen.Attr(c.row, c.col - 1), Colour(Fore::White, Back::Blue));
      EXPECT_EQ(m.screen.Attr(c.row, c.col + n), Colour(Fore::White, Back::Blue));
    }
    kit.CloseWindow();
  }
}

TEST_F(KitTest, TitleSevenFillsTheFirstInnerRowAndColourZeroIsTheWindowColour) {
  kit.OpenWindow(5, 10, 8, 30, Colour(Fore::White, Back::Blue), 2, 0);
  kit.WindowTitle(7, " Fehler ", Colour(Fore::White, Back::Green));
  // The fill stops inside the frame, at columns 11-38. That is 28 cells, and (28 - 8) / 2 = 10
  // blanks stand on each side of the text.
  EXPECT_EQ(m.screen.Get(6, 10), (Cell{0xBA, 0x1F}));  // frame untouched
  EXPECT_EQ(m.screen.Get(6, 39), (Cell{0xBA, 0x1F}));
  for (int c = 11; c <= 38; ++c)
    EXPECT_EQ(m.screen.Attr(6, c), Colour(Fore::White, Back::Green)) << c;
  EXPECT_EQ(m.screen.Text(6, 11, 28), std::string(10, ' ') + " Fehler " + std::string(10, ' '));

  // An empty colour takes over that of the window instead of printing with attribute 0.
  kit.WindowTitle(1, "[x]", Colour{});
  EXPECT_EQ(m.screen.Text(5, 14, 3), "[x]");
  EXPECT_EQ(m.screen.Attr(5, 14), Colour(Fore::White, Back::Blue));
}

TEST_F(KitTest, WindowPrintWritesCharactersOnly) {
  kit.OpenWindow(5, 10, 8, 30, Colour(Fore::White, Back::Blue), 1, 0);
  // Gives columns 13 and 14 a colour of their own, so the next call shows that it leaves
  // attributes as they are.
  kit.Print(7, 13, "  ", Colour(Fore::Yellow, Back::Red));
  // Places count from the window's corner as 0: 5 + 2 = 7 and 10 + 2 = 12. The 'a' falls on a
  // window cell and the 'b' on a red one, and each keeps the attribute it finds.
  kit.WindowPrint(2, 2, "ab");
  EXPECT_EQ(m.screen.Get(7, 12), (Cell{'a', 0x1F}));
  EXPECT_EQ(m.screen.Get(7, 13), (Cell{'b', 0x4E}));
  EXPECT_EQ(m.screen.Get(7, 14), (Cell{' ', 0x4E}));
}

TEST_F(KitTest, ShadeScreenFillsTheDesktopAndDropsItsFields) {
  kit.AddMouseField(3, 3, 1, 5, keys::kF1);
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) ASSERT_EQ(m.screen.Get(r, c), (Cell{0xB1, 0x19}));
  }
  EXPECT_EQ(kit.MouseFieldCount(), 0);

  // With a window open the fields belong to it and stay.
  kit.OpenWindow(5, 5, 5, 5, Colour(Fore::Black, Back::LightGrey), 1, 0);
  // Added while the window is open, so it belongs to the window and shading the screen must not
  // drop it.
  kit.AddMouseField(6, 6, 1, 2, keys::kF2);
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  EXPECT_EQ(kit.FieldKeyAt(6, 6), keys::kF2);
}

TEST_F(KitTest, PrintHotAndVisibleLength) {
  // The caret is not printed; it marks the next character as hot. The answer is the number of
  // cells used, 13 for a text of 14 characters, and the n lands on column 3 + 2 = 5.
  EXPECT_EQ(kit.PrintHot(2, 3, "Ei^nstellungen", Colour(Fore::Black, Back::LightGrey),
                         Colour(Fore::Red, Back::LightGrey)),
            13);
  EXPECT_EQ(m.screen.Text(2, 3, 13), "Einstellungen");
  EXPECT_EQ(m.screen.Attr(2, 4), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(m.screen.Attr(2, 5), Colour(Fore::Red, Back::LightGrey));
  EXPECT_EQ(m.screen.Attr(2, 6), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Kit::VisibleLength("^Datei"), 5);
  EXPECT_EQ(Kit::VisibleLength("ohne"), 4);
  EXPECT_EQ(Kit::VisibleLength(""), 0);
}

TEST_F(KitTest, ButtonWithHotkeyCellByCell) {
  struct Case {
    uint8_t background;  // attribute under the button
    // The shadow keeps the background below it and is drawn in black, or in light grey where the
    // background is black: 0x3F gives 0x30, while 0x0F gives 0x07.
    uint8_t shadow;
  };
  const Case cases[] = {{0x07, 0x07}, {0x0F, 0x07}, {0x3F, 0x30}, {0x70, 0x70}, {0x1E, 0x10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.background));
    kit.ClearScreen(c.background);
    // The text is padded with one blank on each side, so two visible letters make a button four
    // cells wide, columns 20-23. The shadow is half a cell high: a lower half block to the right
    // and upper half blocks below, shifted one column.
    const int field = kit.AddButton(10, 20, "^Ja", keys::kF8);
    // Passes of this loop pile fields on the same spot, so the number grows and always equals the
    // count just after adding.
    EXPECT_EQ(field, kit.MouseFieldCount());
    EXPECT_EQ(m.screen.Get(10, 20), (Cell{' ', 0x20}));
    EXPECT_EQ(m.screen.Get(10, 21), (Cell{'J', 0x2E}));
    EXPECT_EQ(m.screen.Get(10, 22), (Cell{'a', 0x20}));
    EXPECT_EQ(m.screen.Get(10, 23), (Cell{' ', 0x20}));
    EXPECT_EQ(m.screen.Get(10, 24), (Cell{0xDC, c.shadow}));
    EXPECT_EQ(m.screen.Get(10, 25), (Cell{' ', c.background}));
    EXPECT_EQ(m.screen.Get(11, 20), (Cell{' ', c.background}));
    for (int col = 21; col <= 24; ++col) EXPECT_EQ(m.screen.Get(11, col), (Cell{0xDF, c.shadow}));
    EXPECT_EQ(m.screen.Get(11, 25), (Cell{' ', c.background}));
    // The field covers the button and its shadow row: height 2, width n + 2.
    EXPECT_EQ(kit.FieldKeyAt(10, 20), keys::kF8);
    EXPECT_EQ(kit.FieldKeyAt(11, 23), keys::kF8);
    EXPECT_EQ(kit.FieldKeyAt(10, 24), 0);
    EXPECT_EQ(kit.FieldKeyAt(12, 20), 0);
  }
}

TEST_F(KitTest, ButtonOnRowZeroDrawsNothing) {
  kit.ClearScreen(Colour(Fore::LightGrey, Back::Black));
  // Row 0 is off the screen, so there is neither a drawing nor a field, and the number is 0. Row 1
  // is checked below because a misplaced button would land there.
  EXPECT_EQ(kit.AddButton(0, 5, " OK ", keys::kEnter), 0);
  EXPECT_EQ(kit.MouseFieldCount(), 0);
  EXPECT_EQ(m.screen.Row(1), std::string(80, ' '));
  EXPECT_EQ(m.screen.Attr(1, 5), Colour(Fore::LightGrey, Back::Black));
}

TEST_F(KitTest, MouseFieldsAreNumberedAndTheLastRegisteredWins) {
  EXPECT_EQ(kit.AddMouseField(5, 5, 3, 10, keys::kF1), 1);
  // The first field covers rows 5-7 and columns 5-14, the second only columns 8-9 of row 6. Where
  // they overlap the later one answers, and the checks after it probe the edges of both.
  EXPECT_EQ(kit.AddMouseField(6, 8, 1, 2, keys::kF2), 2);
  EXPECT_EQ(kit.FieldKeyAt(6, 8), keys::kF2);
  EXPECT_EQ(kit.FieldKeyAt(6, 9), keys::kF2);
  EXPECT_EQ(kit.FieldKeyAt(6, 10), keys::kF1);
  EXPECT_EQ(kit.FieldKeyAt(5, 8), keys::kF1);
  EXPECT_EQ(kit.FieldKeyAt(7, 14), keys::kF1);
  EXPECT_EQ(kit.FieldKeyAt(8, 14), 0);
  EXPECT_EQ(kit.FieldKeyAt(7, 15), 0);
  EXPECT_EQ(kit.FieldKeyAt(5, 4), 0);
  // A field that only notes clicks hides what lies under it.
  EXPECT_EQ(kit.AddMouseField(5, 5, 1, 1, 0), 3);
  // 0 stands both for no field and for a field without a key; the F1 field beneath does not show
  // through.
  EXPECT_EQ(kit.FieldKeyAt(5, 5), 0);
}

TEST_F(KitTest, NoMoreThanThreeHundredFields) {
  for (int i = 1; i <= Kit::kMaxMouseFields; ++i)
    ASSERT_EQ(kit.AddMouseField(1, 1, 1, 1, keys::kF1), i);
  // A full table refuses the field with 0, and the lookup after it confirms that nothing was
  // stored.
  EXPECT_EQ(kit.AddMouseField(2, 2, 1, 1, keys::kF2), 0);
  EXPECT_EQ(kit.FieldKeyAt(2, 2), 0);
}

TEST_F(KitTest, ClosingAWindowDropsItsFieldsOnly) {
  kit.AddMouseField(10, 10, 1, 5, keys::kF1);
  kit.OpenWindow(5, 5, 10, 30, Colour(Fore::Black, Back::LightGrey), 1, 2);
  // A field belongs to the window that is on top when it is added: this button to the first
  // window, the F3 field below to the second, and the F1 field above to the desktop.
  kit.AddButton(8, 8, "Ok", keys::kEnter);
  kit.OpenWindow(6, 6, 5, 10, Colour(Fore::Black, Back::LightGrey), 1, 2);
  kit.AddMouseField(7, 7, 1, 1, keys::kF3);
  kit.CloseWindow();
  EXPECT_EQ(kit.FieldKeyAt(7, 7), 0);
  // The second window lay over this spot, and closing it must leave the button of the first one
  // working.
  EXPECT_EQ(kit.FieldKeyAt(8, 8), keys::kEnter);
  kit.CloseWindow();
  EXPECT_EQ(kit.FieldKeyAt(8, 8), 0);
  EXPECT_EQ(kit.FieldKeyAt(10, 10), keys::kF1);
  EXPECT_EQ(kit.MouseFieldCount(), 1);
}

TEST_F(KitTest, ClickOnAnEscButtonIsEsc) {
  kit.ClearScreen(Colour(Fore::Black, Back::LightGrey));
  kit.AddButton(20, 30, "  zurück  "_cp, keys::kEsc);
  m.input.Click(20, 35);
  // GetKey delivers the key of the clicked field as if it had been typed, and LastKey remembers it
  // in the same way.
  EXPECT_EQ(kit.GetKey(), keys::kEsc);
  EXPECT_EQ(kit.LastKey(), keys::kEsc);
  EXPECT_EQ(kit.LastKey(), keys::kEsc);  // asking again takes nothing away
}

TEST_F(KitTest, ClicksOutsideKeyedFieldsAreIgnored) {
  // Four characters and two blanks make columns 30-35, so column 36 is already the shadow.
  kit.AddButton(20, 30, " Ok ", keys::kEnter);
  kit.AddMouseField(5, 5, 2, 2, 0);
  m.input.Click(1, 1);    // on no field
  m.input.Click(5, 6);    // on a field without a key
  m.input.Click(20, 36);  // the button's shadow cell to its right
  m.input.Type("q");
  // One call passes over all three clicks and returns only at the typed key.
  EXPECT_EQ(kit.GetKey(), keys::CharKey('q'));
  EXPECT_EQ(kit.LastKey(), keys::CharKey('q'));
}

TEST_F(KitTest, LastKeyDoesNotWait) {
  m.input.Key(keys::kF9);
  EXPECT_EQ(kit.GetKey(), keys::kF9);
  EXPECT_EQ(kit.LastKey(), keys::kF9);
  EXPECT_EQ(kit.LastKey(), keys::kF9);
  // Only GetKey waited; the two LastKey calls read a stored value and took no input.
  EXPECT_EQ(m.input.waits, 1);
}

TEST_F(KitTest, ScrollBarsDrawArrowsAndTrackAndDeliverArrowKeys) {
  kit.settings.scrollArrowColour = Colour(Fore::Black, Back::Cyan);
  kit.settings.scrollTrackColour = Colour(Fore::Blue, Back::Cyan);
  // Takes number 1, so the numbers below show that a scroll bar continues the count and does not
  // start its own.
  kit.AddMouseField(1, 1, 1, 1, keys::kF1);
  // The length counts the track alone: ten cells in rows 6-15, with the arrows outside them at
  // rows 5 and 16. The last argument is 0 for a vertical bar and 1 for a horizontal one, and the
  // answer is the number of the track's field.
  EXPECT_EQ(kit.ScrollBar(5, 79, 10, 0), 3);  // up arrow 2, track 3, down arrow 4
  EXPECT_EQ(m.screen.Get(5, 79), (Cell{0x1E, 0x30}));
  for (int r = 6; r <= 15; ++r) EXPECT_EQ(m.screen.Get(r, 79), (Cell{0xB1, 0x31})) << r;
  EXPECT_EQ(m.screen.Get(16, 79), (Cell{0x1F, 0x30}));

  // The vertical bar took fields 2 to 4, so the left arrow here is 5 and the track 6.
  EXPECT_EQ(kit.ScrollBar(24, 10, 20, 1), 6);
  EXPECT_EQ(m.screen.Get(24, 10), (Cell{0x11, 0x30}));
  EXPECT_EQ(m.screen.Text(24, 11, 20), std::string(20, '\xB1'));
  EXPECT_EQ(m.screen.Attr(24, 30), Colour(Fore::Blue, Back::Cyan));
  EXPECT_EQ(m.screen.Get(24, 31), (Cell{0x10, 0x30}));

  m.input.Click(5, 79);
  m.input.Click(10, 79);  // the track delivers nothing
  m.input.Click(16, 79);
  m.input.Click(24, 10);
  m.input.Click(24, 31);
  EXPECT_EQ(kit.GetKey(), keys::kUp);
  EXPECT_EQ(kit.GetKey(), keys::kDown);
  EXPECT_EQ(kit.GetKey(), keys::kLeft);
  EXPECT_EQ(kit.GetKey(), keys::kRight);
  // Five clicks gave four keys. The track click was passed over on the way to Down, and nothing is
  // left to deliver.
  EXPECT_EQ(KeyOrEnd(), 0xFFFF);
}

TEST_F(KitTest, NextEventPresentsAndCallsTheIdleHookOnEmptyWakes) {
  int idle = 0;
  kit.idleHook = [&idle] { ++idle; };
  // A click is two steps, press and release. The move and the release wake the kit without giving
  // an event, so each leads to one call of the hook. The press is returned at once, and the
  // release is met only by the second NextEvent.
  m.input.Move(4, 4);
  m.input.Click(7, 9);
  m.input.Key(keys::kF5);
  const int presents = m.screen.presents;
  const Kit::Event click = kit.NextEvent();
  EXPECT_GT(m.screen.presents, presents);
  EXPECT_TRUE(click.click);
  EXPECT_EQ(click.row, 7);
  EXPECT_EQ(click.col, 9);
  EXPECT_EQ(idle, 1);  // the move
  const Kit::Event key = kit.NextEvent();
  EXPECT_FALSE(key.click);
  EXPECT_EQ(key.key, keys::kF5);
  EXPECT_EQ(idle, 2);  // the release
}

TEST_F(KitTest, KeyWordsAsTheProgramSeesThem) {
  struct Case {
    uint16_t typed;
    int upperCase;
    uint16_t want;
  };
  // The high byte is the scan code and the low byte the character. A low byte of 0xE0 marks the
  // separate cursor keys only when there is a scan code with it: 0x48E0 becomes Up, while 0x00E0
  // stays a character.
  const Case cases[] = {
      {keys::CharKey('a'), 0, keys::CharKey('a')},
      {keys::CharKey('a'), 1, keys::CharKey('A')},
      {keys::CharKey('z'), 1, keys::CharKey('Z')},
      {keys::CharKey('5'), 1, keys::CharKey('5')},
      {0x1A81, 1, 0x1A81},     // ü stays: only a-z become capitals
      {0x48E0, 0, keys::kUp},  // the separate cursor block
      {0x4FE0, 0, keys::kEnd},
      {0xE00D, 0, keys::kEnter},  // keypad Enter
      {0x00E0, 0, 0x00E0},        // a typed alpha is no cursor key
  };
  for (const Case& c : cases) {
    kit.settings.keyUpperCase = c.upperCase;
    m.input.Key(c.typed);
    EXPECT_EQ(kit.GetKey(), c.want) << std::hex << c.typed;
  }
}

TEST_F(KitTest, InsToggleTheInsertState) {
  m.input.Key(keys::kIns);
  m.input.Key(keys::kIns);
  // Read after both keys are queued: the state must change when GetKey takes an Ins, not when it
  // is scripted. The key still reaches the caller.
  const bool before = m.input.InsertState();
  EXPECT_EQ(kit.GetKey(), keys::kIns);
  EXPECT_NE(m.input.InsertState(), before);
  EXPECT_EQ(kit.GetKey(), keys::kIns);
  EXPECT_EQ(m.input.InsertState(), before);
}

TEST_F(KitTest, WeekdayNames) {
  struct Case {
    // The country is the DOS country code: 49 gives German names, and 1 and 44 give English ones.
    // Weekdays count from 0 for Sunday.
    int country, weekday;
    std::string want;
  };
  const Case cases[] = {
      {49, 0, "Sonntag"},    {49, 1, "Montag"},  {49, 3, "Mittwoch"},
      {49, 4, "Donnerstag"}, {49, 6, "Samstag"}, {1, 0, "Sunday"},
      {1, 2, "Tuesday"},     {1, 6, "Saturday"}, {44, 5, "Friday"},
  };
  for (const Case& c : cases) {
    // Both values change between calls on the same kit, so the name has to be worked out afresh
    // each time.
    m.dos.country = c.country;
    m.clock.weekday = c.weekday;
    EXPECT_EQ(kit.WeekdayName(), c.want) << c.country << " " << c.weekday;
  }
}

TEST_F(KitTest, MouseOperationsReachThePointer) {
  kit.MouseShow();
  EXPECT_TRUE(m.input.MouseShown());
  kit.MouseHide();
  EXPECT_FALSE(m.input.MouseShown());
  // The limits are top row, left column, bottom row and right column, so rows 1 and 2 are out of
  // the pointer's reach.
  kit.MouseLimit(3, 1, 23, 80);
  // The two fields lie in row 3 exactly where clicks at (1, 40) and (2, 1) would end up if they
  // were moved inside the limit.
  kit.AddMouseField(3, 40, 1, 1, keys::kF6);
  kit.AddMouseField(3, 1, 1, 1, keys::kF7);
  // Clicks on the rows above the limit hit nothing, not the fields below
  // them; the pointer itself stays inside.
  m.input.Click(1, 40);
  m.input.Click(2, 1);
  m.input.Key(keys::kEnter);
  EXPECT_EQ(kit.GetKey(), keys::kEnter);
  EXPECT_EQ(m.input.MouseRow(), 3);
  EXPECT_EQ(m.input.MouseCol(), 1);
  // The same fields do answer when the click itself is inside the limit.
  m.input.Click(3, 40);
  m.input.Click(3, 1);
  EXPECT_EQ(kit.GetKey(), keys::kF6);
  EXPECT_EQ(kit.GetKey(), keys::kF7);
}

}  // namespace
}  // namespace zd
