// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar and its pull-downs, run on the headless machine with the
// program's main menu: layout on screen, every key and click, the result.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "screenkit/kit.h"
#include "screenkit/menu_state.h"
#include "shell/main_menu.h"

namespace zd {
namespace {

// An entry the run leaves as the last run left it.
constexpr int kUntouched = -1;

// One step of a script: a key, or (key 0) a click at a cell.
struct Step {
  // Zero marks the step as a click, which is how Script() tells the two kinds apart, so a key
  // event with code 0 cannot be written as a step.
  uint16_t key;
  int row = 0;
  int col = 0;
};
Step Key(uint16_t key) {
  return {key};
}
// The cast to an unsigned byte keeps character codes above 127 from turning negative where char is
// signed. Alt() needs it for the same reason.
Step Char(char ch) {
  return {keys::CharKey(static_cast<uint8_t>(ch))};
}
Step Alt(char ch) {
  return {keys::AltKey(static_cast<uint8_t>(ch))};
}
Step Click(int row, int col) {
  return {0, row, col};
}

// Takes a snapshot of the whole screen, character byte and attribute byte in turn for each cell.
// Comparing two snapshots therefore checks text and colours together, which shows that a run has
// put back what it covered.
std::string Cells(const headless::HeadlessScreen& screen) {
  std::string out;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      out.push_back(static_cast<char>(screen.Get(r, c).ch));
      out.push_back(static_cast<char>(screen.Get(r, c).attr));
    }
  }
  return out;
}

// Tests first build a bar, then queue steps with Script() and checks with Then() in the order they
// should happen, and start the run with Run(). Nothing queued takes effect before that call.
class MenuTest : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT, because ASSERT returns a value-less return on failure and does not
  // compile in a constructor.
  MenuTest() {
    kit.KitInit();
    EXPECT_TRUE(kit.WindowStackInit());
  }

  // The program's main menu, built from the table its main loop builds it from.
  void BuildMainMenu() {
    // The desktop pattern comes first and the bar is drawn over it. Tests later recognise
    // untouched desktop by the cell 0xB1 with attribute 0x19, light blue (9) on blue (1).
    kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
    kit.settings.pullDownShadow = 2;
    kit.settings.menuBarRow = 3;
    kit.MenuBarStart("");
    AddMainMenu(kit);
  }

  // Appends to the input queue and does not clear it. Calls can alternate with Then(), and a check
  // then runs after the steps queued before it and ahead of those queued after it.
  void Script(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.key != 0) {
        m.input.Key(s.key);
      } else {
        m.input.Click(s.row, s.col);
      }
    }
  }
  // Runs the bar; false when the script ran out before the run ended.
  bool Run() {
    // The headless input throws ScriptEnded when the bar waits for input and the queue is empty.
    // The assignment is skipped in that case, so result still holds the values of the previous
    // run.
    try {
      result = kit.MenuBarRun();
      return true;
    } catch (const headless::ScriptEnded&) {
      return false;
    }
  }
  // Looks at the screen when the script reaches this point of the run.
  void Then(std::function<void()> check) { m.input.Then(std::move(check)); }

  // Must stay declared ahead of kit: members are constructed in declaration order, and kit is
  // built from m.platform.
  headless::HeadlessMachine m{"home"};
  Kit kit{m.platform};
  // Survives from one run to the next within a test; KeyScripts relies on this to check entries
  // that a run leaves alone.
  MenuResult result;
};

TEST_F(MenuTest, MainMenuLabelsStandAtTheirColumnsInTheirColours) {
  BuildMainMenu();
  EXPECT_EQ(kit.settings.menuCurrentItem, 1);
  // A label starts at the previous start plus its length with the "^" plus 3. "[-]" with its mark
  // is 4 long, so Datei stands at 5 + 4 + 3 = 12; Einstellungen is 14 long, so Info stands at 50 +
  // 14 + 3 = 67.
  EXPECT_EQ(m.screen.Row(3),
            "    [-]    Datei    Editor    Grafik    Sound    Einstellungen    Info"
            "          ");
  struct Label {
    int col;
    std::string text;
    // Counted from 0 in the visible text, without the "^". Einstellungen has 2, so its red letter
    // is the "n" in column 50 + 2 = 52, and Alt+N is its key.
    int hot;  // offset of the hotkey letter
  };
  const Label labels[] = {{5, "[-]", 1},     {12, "Datei", 0}, {21, "Editor", 0},
                          {31, "Grafik", 0}, {41, "Sound", 0}, {50, "Einstellungen", 2},
                          {67, "Info", 0}};
  for (const Label& l : labels) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(m.screen.Text(3, l.col, static_cast<int>(l.text.size())), l.text);
    for (int i = 0; i < static_cast<int>(l.text.size()); ++i) {
      EXPECT_EQ(m.screen.Attr(3, l.col + i), i == l.hot ? Colour(Fore::Red, Back::LightGrey)
                                                        : Colour(Fore::Black, Back::LightGrey));
    }
  }
  // Blanks next to labels and at both ends of the bar: outside a run no label has a highlighted
  // margin.
  for (const int c : {1, 4, 8, 11, 71, 80})
    EXPECT_EQ(m.screen.Attr(3, c), Colour(Fore::Black, Back::LightGrey)) << c;
  // The rows directly above and below the bar still show the desktop.
  EXPECT_EQ(m.screen.Get(2, 1), (Cell{0xB1, 0x19}));
  EXPECT_EQ(m.screen.Get(4, 1), (Cell{0xB1, 0x19}));
}

TEST_F(MenuTest, BarStartWritesTheTitleAndPlacesLabelsAfterIt) {
  kit.settings.menuBarRow = 2;
  kit.MenuBarStart("Ab");
  // An empty label is refused with 0 even though it has entries, and it uses up no place: the next
  // label still gets the first position. A label that was added returns -1.
  EXPECT_EQ(kit.MenuBarAdd({.label = "", .entries = {"a"}}), 0);  // nothing added
  EXPECT_EQ(kit.MenuBarAdd({.label = "^Eins"}), -1);
  // The first label starts five columns after the end of the title: 2 + 5 = 7 here, and 0 + 5 = 5
  // for an empty title.
  EXPECT_EQ(m.screen.Text(2, 1, 11), "Ab    Eins ");
  EXPECT_EQ(m.screen.Attr(2, 1), Colour(Fore::LightGrey, Back::Red));
  EXPECT_EQ(m.screen.Attr(2, 2), Colour(Fore::LightGrey, Back::Red));
  EXPECT_EQ(m.screen.Attr(2, 3), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(m.screen.Attr(2, 7), Colour(Fore::Red, Back::LightGrey));
  EXPECT_EQ(m.screen.Attr(2, 80), Colour(Fore::Black, Back::LightGrey));

  // A new bar forgets the old labels.
  kit.MenuBarStart("");
  kit.MenuBarAdd({.label = "^Zwei"});
  EXPECT_EQ(m.screen.Text(2, 1, 10), "    Zwei  ");

  // The gap counts the "^": a label without one leaves one blank less.
  kit.MenuBarAdd({.label = "Ohne"});
  kit.MenuBarAdd({.label = "^Drei"});
  // Zwei starts at 5 and is 5 long with its mark, so Ohne starts at 5 + 5 + 3 = 13. Ohne is 4
  // long, so the next label starts at 13 + 4 + 3 = 20, after three blanks instead of four.
  EXPECT_EQ(m.screen.Text(2, 1, 20), "    Zwei    Ohne   D");
}

TEST_F(MenuTest, LabelsThatDoNotFitAreRefused) {
  kit.MenuBarStart("");
  int added = 0;
  for (int i = 0; i < 20; ++i) {
    // Each label takes 9 + 3 = 12 columns. A seventh would start at 77 and end at 84, so it is
    // refused, and so are the remaining tries, which keeps the count at 6.
    if (kit.MenuBarAdd({.label = "^Abcdefgh"}) == -1) ++added;
  }
  // Labels start at 5, 17, 29, ..., 65; the next would end past column 80.
  EXPECT_EQ(added, 6);
  EXPECT_EQ(m.screen.Text(1, 65, 16), "Abcdefgh        ");  // default bar row 1
}

TEST_F(MenuTest, CurrentLabelIsHighlightedOneCellWiderOnEachSide) {
  BuildMainMenu();
  // Taken before the run, when no label is highlighted yet, so the comparison at the end also
  // proves that the run removes its highlight.
  const std::string before = Cells(m.screen);
  // Queued ahead of any key, so it sees the screen as the run shows it while waiting for its first
  // input.
  Then([&] {
    for (int c = 4; c <= 8; ++c)
      EXPECT_EQ(m.screen.Attr(3, c), Colour(Fore::White, Back::Black)) << c;
    EXPECT_EQ(m.screen.Attr(3, 3), Colour(Fore::Black, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(3, 9), Colour(Fore::Black, Back::LightGrey));
  });
  // Left on the first label wraps to the last, Info in columns 67 to 70, whose highlight then
  // covers 66 to 71.
  Script({Key(keys::kLeft)});
  Then([&] {
    for (int c = 66; c <= 71; ++c)
      EXPECT_EQ(m.screen.Attr(3, c), Colour(Fore::White, Back::Black)) << c;
    EXPECT_EQ(m.screen.Attr(3, 6),
              Colour(Fore::Red, Back::LightGrey));  // the old label shows as drawn
    EXPECT_EQ(m.screen.Attr(3, 4), Colour(Fore::Black, Back::LightGrey));
  });
  Script({Key(keys::kEsc)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(Cells(m.screen), before);  // the bar as drawn, nothing highlighted
}

TEST_F(MenuTest, DateiPullDownLayout) {
  BuildMainMenu();
  const std::string before = Cells(m.screen);
  // Datei has entries, so moving onto it opens its pull-down at once; no Enter is needed.
  Script({Key(keys::kRight)});
  Then([&] {
    // The frame starts one column left of the label, 12 - 1 = 11, and one row below the bar. Three
    // entries and two frame lines make rows 4 to 8. Attribute 0x78 is dark grey on light grey, and
    // the codes are the CP437 single-line frame characters.
    EXPECT_EQ(kit.OpenWindowCount(), 1);
    // Frame: rows 4-8, columns 11-36.
    EXPECT_EQ(m.screen.Get(4, 11), (Cell{0xDA, 0x78}));
    EXPECT_EQ(m.screen.Get(4, 36), (Cell{0xBF, 0x78}));
    EXPECT_EQ(m.screen.Get(8, 11), (Cell{0xC0, 0x78}));
    EXPECT_EQ(m.screen.Get(8, 36), (Cell{0xD9, 0x78}));
    EXPECT_EQ(m.screen.Get(6, 11), (Cell{0xB3, 0x78}));
    EXPECT_EQ(m.screen.Get(6, 36), (Cell{0xB3, 0x78}));
    // Header centred in the top frame line: 11 + (26 - 11) / 2 = 18.
    EXPECT_EQ(m.screen.Text(4, 12, 24),
              "\xC4\xC4\xC4\xC4\xC4\xC4 Datei ... \xC4\xC4\xC4\xC4\xC4\xC4\xC4");
    for (int c = 18; c <= 28; ++c)
      EXPECT_EQ(m.screen.Attr(4, c), Colour(Fore::White, Back::LightGrey)) << c;
    // The header has its own colour; the cell just before it is frame line again.
    EXPECT_EQ(m.screen.Attr(4, 17), Colour(Fore::DarkGrey, Back::LightGrey));
    // Entries two columns right of the frame.
    EXPECT_EQ(m.screen.Text(5, 12, 24), " Lied hinzufügen        "_cp);
    EXPECT_EQ(m.screen.Text(6, 12, 24), " vorhandene bearbeiten  "_cp);
    EXPECT_EQ(m.screen.Text(7, 12, 24), " beenden                "_cp);
    // The highlight runs across the full inner width and also covers the hotkey letter in column
    // 13, which is red only on entries that are not current.
    for (int c = 12; c <= 35; ++c)
      EXPECT_EQ(m.screen.Attr(5, c), Colour(Fore::White, Back::Black)) << c;  // current
    EXPECT_EQ(m.screen.Attr(6, 12), Colour(Fore::Black, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(6, 13), Colour(Fore::Red, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(6, 14), Colour(Fore::Black, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(7, 13), Colour(Fore::Red, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(7, 35), Colour(Fore::Black, Back::LightGrey));
    // Shadow: columns 37-38 from row 5 to 9, row 9 from column 13; the
    // desktop's characters stay.
    EXPECT_EQ(m.screen.Get(4, 37), (Cell{0xB1, 0x19}));
    for (int r = 5; r <= 9; ++r) {
      EXPECT_EQ(m.screen.Get(r, 37), (Cell{0xB1, 0x07})) << r;
      EXPECT_EQ(m.screen.Get(r, 38), (Cell{0xB1, 0x07})) << r;
    }
    EXPECT_EQ(m.screen.Get(9, 39), (Cell{0xB1, 0x19}));
    EXPECT_EQ(m.screen.Get(9, 12), (Cell{0xB1, 0x19}));
    EXPECT_EQ(m.screen.Get(9, 13), (Cell{0xB1, 0x07}));
    // The label above it is the current one.
    EXPECT_EQ(m.screen.Attr(3, 11), Colour(Fore::White, Back::Black));
    EXPECT_EQ(m.screen.Attr(3, 17), Colour(Fore::White, Back::Black));
  });
  Script({Key(keys::kEsc)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(kit.OpenWindowCount(), 0);
  // Closing has to bring back the cells under the shadow as well as those under the window.
  EXPECT_EQ(Cells(m.screen), before);
}

TEST_F(MenuTest, EinstellungenPullDownLayout) {
  BuildMainMenu();
  Script({Alt('n')});
  Then([&] {
    // Two entries make the window four rows high, 4 to 7, from column 50 - 1 = 49. The header has
    // 19 characters, so it starts at 49 + (26 - 19) / 2 = 52 with the half column dropped.
    EXPECT_EQ(m.screen.Get(4, 49), (Cell{0xDA, 0x78}));
    EXPECT_EQ(m.screen.Get(4, 74), (Cell{0xBF, 0x78}));
    EXPECT_EQ(m.screen.Get(7, 49), (Cell{0xC0, 0x78}));
    EXPECT_EQ(m.screen.Text(4, 52, 19), " Einstellungen ... ");
    EXPECT_EQ(m.screen.Text(5, 51, 22), "Druckerparameter      ");
    EXPECT_EQ(m.screen.Text(6, 51, 22), "Spielgeschwindigkeit  ");
    EXPECT_EQ(m.screen.Attr(8, 51), Colour(Fore::LightGrey, Back::Black));
    // The bottom shadow starts two columns in, at 49 + 2 = 51, so column 50 of that row is still
    // desktop.
    EXPECT_EQ(m.screen.Attr(8, 50), Colour(Fore::LightBlue, Back::Blue));
  });
  Script({Key(keys::kEsc)});
  ASSERT_TRUE(Run());
}

// One run on a freshly built main menu: the steps to feed in and what the kit must report
// afterwards.
struct ScriptCase {
  const char* what;
  std::vector<Step> steps;
  // Also the expected menuCurrentItem after the run, since the current label and the reported
  // label must agree.
  int16_t label;  // element 0
  // The entry of the pull-down closed last in the run, even if the run ended on another label:
  // Right, Down, Left, Esc ends on label 1 but reports entry 2. kUntouched stands for runs that
  // close no pull-down.
  int16_t entry;  // element 1
  // What LastKey() returns. A choice counts as kEnter whether it came from a letter, an Alt hotkey
  // or a click; a click on the bar beside the labels gives 0; a mouse field gives its own key.
  uint16_t lastKey;
};

// Labels: 1 [-], 2 Datei (3 entries), 3 Editor, 4 Grafik, 5 Sound,
// 6 Einstellungen (2 entries), 7 Info. A field at row 20, columns 1-10,
// delivers F2.
const ScriptCase kScriptCases[] = {
    // --- on the bar, the current label without a pull-down ---
    {"Esc at once", {Key(keys::kEsc)}, 1, kUntouched, keys::kEsc},
    {"F10 at once", {Key(keys::kF10)}, 1, kUntouched, keys::kF10},
    {"Enter chooses", {Key(keys::kEnter)}, 1, kUntouched, keys::kEnter},
    {"a character chooses", {Char('x')}, 1, kUntouched, keys::kEnter},
    {"a blank chooses", {Key(keys::kSpace)}, 1, kUntouched, keys::kEnter},
    {"Backspace carries a character", {Key(keys::kBackspace)}, 1, kUntouched, keys::kEnter},
    {"Left wraps to the last", {Key(keys::kLeft), Key(keys::kEsc)}, 7, kUntouched, keys::kEsc},
    {"Shift-Tab wraps to the last",
     {Key(keys::kShiftTab), Key(keys::kF10)},
     7,
     kUntouched,
     keys::kF10},
    {"Right to Editor through Datei",
     {Key(keys::kRight), Key(keys::kRight), Key(keys::kEnter)},
     3,
     1,
     keys::kEnter},
    {"Tab moves on",
     {Key(keys::kTab), Key(keys::kTab), Key(keys::kTab), Key(keys::kEsc)},
     4,
     1,
     keys::kEsc},
    {"Right from the last wraps to the first",
     {Key(keys::kLeft), Key(keys::kRight), Key(keys::kEsc)},
     1,
     kUntouched,
     keys::kEsc},
    {"PgDn goes to the last", {Key(keys::kPgDn), Key(keys::kEnter)}, 7, kUntouched, keys::kEnter},
    {"PgUp goes to the first",
     {Key(keys::kLeft), Key(keys::kPgUp), Key(keys::kEsc)},
     1,
     kUntouched,
     keys::kEsc},
    {"Up and Down do nothing",
     {Key(keys::kLeft), Key(keys::kUp), Key(keys::kDown), Key(keys::kEsc)},
     7,
     kUntouched,
     keys::kEsc},
    {"F1 ends", {Key(keys::kF1)}, 1, kUntouched, keys::kF1},
    {"Home ends", {Key(keys::kHome)}, 1, kUntouched, keys::kHome},
    {"End ends", {Key(keys::kEnd)}, 1, kUntouched, keys::kEnd},
    {"Ins ends", {Key(keys::kIns)}, 1, kUntouched, keys::kIns},
    {"Del ends", {Key(keys::kDel)}, 1, kUntouched, keys::kDel},
    {"Alt+E chooses Editor", {Alt('e')}, 3, kUntouched, keys::kEnter},
    {"Alt+I chooses Info", {Alt('i')}, 7, kUntouched, keys::kEnter},
    {"Alt with no label's letter ends", {Alt('x')}, 1, kUntouched, keys::AltKey('x')},
    {"Alt+digit that is no hotkey ends", {Alt('1')}, 1, kUntouched, keys::AltKey('1')},
    {"Alt+D opens Datei", {Alt('d'), Key(keys::kEsc)}, 2, 1, keys::kEsc},
    {"Alt+N opens Einstellungen", {Alt('n'), Key(keys::kEnter)}, 6, 1, keys::kEnter},
    {"Right then Esc", {Key(keys::kRight), Key(keys::kEsc)}, 2, 1, keys::kEsc},
    {"a field's key ends the run", {Click(20, 5)}, 1, kUntouched, keys::kF2},
    // --- in an open pull-down ---
    {"Down then Enter",
     {Key(keys::kRight), Key(keys::kDown), Key(keys::kEnter)},
     2,
     2,
     keys::kEnter},
    {"Down wraps to the first",
     {Key(keys::kRight), Key(keys::kDown), Key(keys::kDown), Key(keys::kDown), Key(keys::kEnter)},
     2,
     1,
     keys::kEnter},
    {"Up wraps to the last",
     {Key(keys::kRight), Key(keys::kUp), Key(keys::kEnter)},
     2,
     3,
     keys::kEnter},
    {"End", {Key(keys::kRight), Key(keys::kEnd), Key(keys::kEnter)}, 2, 3, keys::kEnter},
    {"Home",
     {Key(keys::kRight), Key(keys::kEnd), Key(keys::kHome), Key(keys::kEnter)},
     2,
     1,
     keys::kEnter},
    {"hotkey letter", {Key(keys::kRight), Char('v')}, 2, 2, keys::kEnter},
    {"hotkey capital", {Key(keys::kRight), Char('B')}, 2, 3, keys::kEnter},
    {"hotkey in Einstellungen", {Alt('n'), Char('s')}, 6, 2, keys::kEnter},
    {"hotkey capital in Einstellungen", {Alt('n'), Char('D')}, 6, 1, keys::kEnter},
    {"a letter that is no hotkey does nothing",
     {Key(keys::kRight), Key(keys::kDown), Char('x'), Key(keys::kEsc)},
     2,
     2,
     keys::kEsc},
    {"other character keys do nothing",
     {Key(keys::kRight), Key(keys::kSpace), Key(keys::kBackspace), Char('1'), Key(keys::kEsc)},
     2,
     1,
     keys::kEsc},
    {"Right leaves for Editor",
     {Key(keys::kRight), Key(keys::kDown), Key(keys::kRight), Key(keys::kEnter)},
     3,
     2,
     keys::kEnter},
    {"Tab leaves for Editor",
     {Key(keys::kRight), Key(keys::kEnd), Key(keys::kTab), Key(keys::kEsc)},
     3,
     3,
     keys::kEsc},
    {"Left leaves for the first",
     {Key(keys::kRight), Key(keys::kDown), Key(keys::kLeft), Key(keys::kEsc)},
     1,
     2,
     keys::kEsc},
    {"Shift-Tab leaves for the first",
     {Key(keys::kRight), Key(keys::kShiftTab), Key(keys::kEnter)},
     1,
     1,
     keys::kEnter},
    {"from Einstellungen to Info and back",
     {Alt('n'), Key(keys::kDown), Key(keys::kRight), Key(keys::kLeft), Key(keys::kEnter)},
     6,
     2,
     keys::kEnter},
    {"F1 closes and ends", {Key(keys::kRight), Key(keys::kDown), Key(keys::kF1)}, 2, 2, keys::kF1},
    {"F10 closes and ends", {Key(keys::kRight), Key(keys::kF10)}, 2, 1, keys::kF10},
    {"Ins closes and ends", {Key(keys::kRight), Key(keys::kIns)}, 2, 1, keys::kIns},
    {"PgDn closes and goes to the last",
     {Key(keys::kRight), Key(keys::kPgDn), Key(keys::kEsc)},
     7,
     1,
     keys::kEsc},
    {"PgUp closes and goes to the first",
     {Key(keys::kRight), Key(keys::kDown), Key(keys::kPgUp), Key(keys::kEsc)},
     1,
     2,
     keys::kEsc},
    {"Alt hotkey of a label without pull-down", {Key(keys::kRight), Alt('i')}, 7, 1, keys::kEnter},
    {"Alt hotkey of another pull-down",
     {Key(keys::kRight), Key(keys::kEnd), Alt('n'), Key(keys::kEnter)},
     6,
     1,
     keys::kEnter},
    {"Alt hotkey of its own label reopens it",
     {Key(keys::kRight), Key(keys::kDown), Alt('d'), Key(keys::kEnter)},
     2,
     2,
     keys::kEnter},
    {"Alt with no label's letter closes and ends",
     {Key(keys::kRight), Alt('x')},
     2,
     1,
     keys::AltKey('x')},
    {"a field's key closes and ends",
     {Key(keys::kRight), Key(keys::kDown), Click(20, 1)},
     2,
     2,
     keys::kF2},
    // --- clicks ---
    {"click on a label without pull-down", {Click(3, 23)}, 3, kUntouched, keys::kEnter},
    {"click on the first label", {Click(3, 5)}, 1, kUntouched, keys::kEnter},
    {"click on a label with pull-down opens it", {Click(3, 14), Key(keys::kEsc)}, 2, 1, keys::kEsc},
    {"click on an entry", {Click(3, 14), Click(7, 20)}, 2, 3, keys::kEnter},
    {"click on an entry's blank margin", {Alt('n'), Click(6, 50)}, 6, 2, keys::kEnter},
    {"click on the bar beside the labels", {Click(3, 9)}, 1, kUntouched, 0},
    {"click on the bar's empty end", {Click(3, 75)}, 1, kUntouched, 0},
    {"click on the bar beside while a pull-down is open",
     {Key(keys::kRight), Key(keys::kDown), Click(3, 2)},
     2,
     2,
     0},
    {"click on another label while a pull-down is open",
     {Key(keys::kRight), Click(3, 68)},
     7,
     1,
     keys::kEnter},
    {"click on the open pull-down's own label keeps it",
     {Key(keys::kRight), Key(keys::kDown), Click(3, 12), Key(keys::kEnter)},
     2,
     2,
     keys::kEnter},
    {"click on the frame or the desktop does nothing",
     {Key(keys::kRight), Click(4, 20), Click(8, 20), Click(5, 11), Click(15, 40), Key(keys::kEsc)},
     2,
     1,
     keys::kEsc},
};

TEST_F(MenuTest, KeyScripts) {
  for (const ScriptCase& c : kScriptCases) {
    SCOPED_TRACE(c.what);
    // Read before the rebuild, because rebuilding the bar does not reset the reported entry. "Tab
    // moves on" leaves 1, for example, and "PgDn goes to the last", which opens no pull-down, must
    // still report 1. The expectation thus depends on the order of the table.
    const int entryBefore = result.entry;
    BuildMainMenu();
    kit.AddMouseField(20, 1, 1, 10, keys::kF2);
    const std::string before = Cells(m.screen);
    // Drops steps left over when an earlier run ended before reading its whole script; otherwise
    // they would be fed into this case.
    m.input.script.clear();
    // Each case starts long after the last one's clicks.
    m.clock.now += kit.settings.doubleClickTicks;
    Script(c.steps);
    // ASSERT leaves the whole test on failure, so cases after one that never finishes are not
    // tried. The trace above names the case.
    ASSERT_TRUE(Run());
    EXPECT_EQ(result.label, c.label);
    EXPECT_EQ(result.entry, c.entry == kUntouched ? entryBefore : c.entry);
    EXPECT_EQ(kit.LastKey(), c.lastKey);
    EXPECT_EQ(kit.settings.menuCurrentItem, c.label);
    // The run ends with the bar as drawn and no pull-down open.
    EXPECT_EQ(kit.OpenWindowCount(), 0);
    // The snapshot was taken after building and before running, so leftovers of a highlight, a
    // window or its shadow would show up here.
    EXPECT_EQ(Cells(m.screen), before);
  }
}

TEST_F(MenuTest, CharactersWithoutHotkeyDoNotEndAPullDownRun) {
  BuildMainMenu();
  Script({Key(keys::kRight), Char('x'), Char('q'), Key(keys::kSpace), Char('1')});
  // False means that the script ran dry while the pull-down was still waiting. On the bar, by
  // contrast, the first of these characters would have chosen the current label.
  EXPECT_FALSE(Run());
}

TEST_F(MenuTest, UpAndDownDoNotEndABarRun) {
  BuildMainMenu();
  Script({Key(keys::kUp), Key(keys::kDown), Key(keys::kUp)});
  EXPECT_FALSE(Run());
}

TEST_F(MenuTest, PullDownEntryHighlightFollowsTheKeys) {
  BuildMainMenu();
  // Up on the first entry wraps to the third, which stands on row 7.
  Script({Key(keys::kRight), Key(keys::kUp)});
  Then([&] {
    EXPECT_EQ(m.screen.Attr(7, 12), Colour(Fore::White, Back::Black));
    EXPECT_EQ(m.screen.Attr(7, 13), Colour(Fore::White, Back::Black));  // the hotkey letter too
    EXPECT_EQ(m.screen.Attr(7, 35), Colour(Fore::White, Back::Black));
    EXPECT_EQ(m.screen.Attr(5, 12), Colour(Fore::Black, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(5, 13), Colour(Fore::Red, Back::LightGrey));
    EXPECT_EQ(m.screen.Attr(5, 35), Colour(Fore::Black, Back::LightGrey));
  });
  // A letter that is no hotkey must leave the highlight where it is, which the next check reads
  // from row 7.
  Script({Char('x')});
  Then([&] { EXPECT_EQ(m.screen.Attr(7, 20), Colour(Fore::White, Back::Black)); });
  Script({Key(keys::kEsc)});
  ASSERT_TRUE(Run());
}

TEST_F(MenuTest, PullDownRemembersItsEntryUntilTheBarIsRebuilt) {
  BuildMainMenu();
  Script({Key(keys::kRight), Key(keys::kDown), Key(keys::kEsc)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.entry, 2);

  // Run again on the same bar: Datei is still current and opens on entry 2.
  Then([&] {
    EXPECT_EQ(kit.OpenWindowCount(), 1);
    EXPECT_EQ(m.screen.Attr(6, 20), Colour(Fore::White, Back::Black));
    EXPECT_EQ(m.screen.Attr(5, 20), Colour(Fore::Black, Back::LightGrey));
  });
  Script({Key(keys::kDown), Key(keys::kEnter)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 2);
  EXPECT_EQ(result.entry, 3);

  // Each pull-down keeps its own; Einstellungen was never moved.
  Script({Key(keys::kRight), Key(keys::kRight), Key(keys::kRight), Key(keys::kRight),
          Key(keys::kEnter)});
  // Datei is still current and opens first; the four Rights then go from label 2 through 3, 4 and
  // 5 to 6. Entry 1 there shows that the position reached in Datei is not shared.
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 6);
  EXPECT_EQ(result.entry, 1);

  // A rebuilt bar starts afresh: first label, first entries.
  BuildMainMenu();
  Script({Key(keys::kRight), Key(keys::kEnter)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 2);
  EXPECT_EQ(result.entry, 1);
}

TEST_F(MenuTest, RunStartHidesTheCursor) {
  std::vector<int> states;
  // Set before the bar is built, so the single 0 expected below means that building and running
  // together call the hook exactly once.
  kit.cursorHook = [&states](int s) { states.push_back(s); };
  BuildMainMenu();
  // One Esc for each of the two runs.
  Script({Key(keys::kEsc), Key(keys::kEsc)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(states, std::vector<int>{0});
  // Calling an empty std::function throws, so the second run also shows that the kit gets by
  // without a hook. The hook refers to the local vector, which is destroyed before the fixture's
  // kit, so it must not stay set.
  kit.cursorHook = nullptr;
  ASSERT_TRUE(Run());
}

// A bar with one label near the right edge whose pull-down has
// entries of 10 visible characters (width 14).
class EdgeMenuTest : public MenuTest {
 protected:
  // Places the label by means of a blank title, as the first label starts five columns after the
  // title's end: labelCol 71 gives 66 blanks. labelCol must be at least 5, or the cast turns a
  // negative count into a huge one. The limits pullDownMaxRow and pullDownMaxCol are left to the
  // caller.
  void Build(int barRow, int shadow, int labelCol) {
    kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
    kit.settings.menuBarRow = barRow;
    kit.settings.pullDownShadow = shadow;
    kit.MenuBarStart(std::string(static_cast<std::size_t>(labelCol - 5), ' '));
    kit.MenuBarAdd({.label = "^Rand",
                    .header = " R ",
                    .entries = {"^Erster    ", "^Zweiter   ", "^Dritter   "}});
  }
  // Where the pull-down's top-left corner stands after opening.
  std::pair<int, int> Corner() {
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        if (m.screen.Get(r, c) == Cell{0xDA, 0x78}) return {r, c};
      }
    }
    return {0, 0};
  }
};

TEST_F(EdgeMenuTest, PullDownMovesLeftAndUpToStayOnScreen) {
  struct Case {
    int barRow, shadow, maxRow, maxCol, labelCol;
    int wantRow, wantCol;
  };
  // Unmoved the pull-down takes the columns from one left of the label,
  // 14 wide.
  const Case cases[] = {
      {3, 2, 24, 80, 71, 4, 65},  // right edge 78, shadow 79-80
      {3, 0, 24, 80, 71, 4, 67},  // no shadow: right edge 80
      {3, 2, 24, 70, 71, 4, 55},
      {3, 2, 24, 80, 67, 4, 65},    // the frame would fit, its shadow not
      {3, 0, 24, 80, 67, 4, 66},    // without shadow it fits
      {3, 2, 24, 80, 66, 4, 65},    // exactly fits
      {22, 2, 24, 80, 71, 20, 65},  // rows 23-27 would pass row 24
      {20, 2, 24, 80, 71, 20, 65},  // rows 21-25 too
      {19, 2, 24, 80, 71, 20, 65},  // rows 20-24 fit
      {10, 2, 12, 80, 71, 8, 65},
  };
  // The column is the smaller of labelCol - 1 and maxCol - shadow - 13: for the first case min(70,
  // 80 - 2 - 13) = 65. The row is the smaller of barRow + 1 and maxRow - 4: for bar row 22 min(23,
  // 20) = 20. The shadow counts towards the width only; with bar row 19 the frame may end on row
  // 24 although its shadow falls below that.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.barRow) + " " + std::to_string(c.maxCol) + " " +
                 std::to_string(c.labelCol));
    // Both limits are set in each case because kit.settings carries over from one case to the
    // next.
    kit.settings.pullDownMaxRow = c.maxRow;
    kit.settings.pullDownMaxCol = c.maxCol;
    Build(c.barRow, c.shadow, c.labelCol);
    Then([&] {
      EXPECT_EQ(Corner(), std::make_pair(c.wantRow, c.wantCol));
      // The opposite corner, four rows down and 13 columns right, shows that the window was moved
      // and not cut.
      EXPECT_EQ(m.screen.Get(c.wantRow + 4, c.wantCol + 13), (Cell{0xD9, 0x78}));
      EXPECT_EQ(m.screen.Text(c.wantRow + 1, c.wantCol + 2, 10), "Erster    ");
    });
    // Picking the last entry shows that the keys still work after the move.
    Script({Key(keys::kEnd), Key(keys::kEnter)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(result.entry, 3);
  }
}

TEST_F(EdgeMenuTest, PullDownMovedOverTheBarTakesTheClicks) {
  Build(22, 2, 71);         // the pull-down takes rows 20-24, columns 65-78
  // The frame's top line is on row 20, so the entries are on rows 21 to 23 and row 22 holds the
  // second. The click must reach the entry although the bar lies underneath.
  Script({Click(22, 70)});  // its second entry, on the bar row
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.entry, 2);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);

  // The label is still current, so the pull-down opens again, on entry 2. A click on the bar row
  // beside it ends the run with key 0; had neither click ended it, Esc would have, and LastKey()
  // would not be 0.
  Script({Click(22, 65), Click(22, 79), Key(keys::kEsc)});  // its frame; beside it
  ASSERT_TRUE(Run());
  EXPECT_EQ(kit.LastKey(), 0);
  EXPECT_EQ(result.entry, 2);
}

TEST_F(MenuTest, APullDownTakesAtMostSixteenEntries) {
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  kit.MenuBarStart("");
  MenuBarLabel many{.label = "^Viele"};
  // Entries "a" to "q", so the sixteenth is "p" and the one too many is "q".
  for (int i = 0; i < 17; ++i) many.entries.push_back(std::string(1, static_cast<char>('a' + i)));
  kit.MenuBarAdd(many);
  Then([&] {
    // 16 entries on rows 3 to 18 between the frame rows 2 and 19; the 17th
    // is not there.
    EXPECT_EQ(m.screen.Text(18, 6, 1), "p");
    EXPECT_EQ(m.screen.Get(19, 4).ch, 0xC0);
  });
  // End must stop on the last entry taken over, 16, and not on the number of entries passed in.
  Script({Key(keys::kEnd), Key(keys::kEnter)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.entry, 16);
}

TEST_F(MenuTest, LabelWhosePullDownIsNotShownActsWithoutOne) {
  kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  kit.MenuBarStart("");
  kit.MenuBarAdd({.label = "^Ohne"});
  kit.MenuBarAdd({.label = "^Mit", .entries = {"^Eins", "^Zwei"}});
  const std::string before = Cells(m.screen);
  // A character on a current label without entries chooses that label and is reported as Enter.
  Script({Char('q')});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 1);
  EXPECT_EQ(result.entry, 0);  // no pull-down has closed yet
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
  EXPECT_EQ(Cells(m.screen), before);

  // "[]" writes no header: the top frame line stays whole.
  Script({Alt('m')});
  Then([&] {
    // Mit starts at 5 + 5 + 3 = 13, so the frame starts at 12. Entries of four characters make it
    // 4 + 4 = 8 wide: two corners and six line characters, with the entry text from column 14.
    EXPECT_EQ(m.screen.Text(2, 12, 8), "\xDA" + std::string(6, '\xC4') + "\xBF");
    EXPECT_EQ(m.screen.Text(3, 14, 4), "Eins");
  });
  // The letter z is the hotkey of the second entry, and End leads there too, so the result is
  // entry 2 either way.
  Script({Char('z'), Key(keys::kEnd), Key(keys::kEnter)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 2);
  EXPECT_EQ(result.entry, 2);
}

TEST_F(MenuTest, AltHotkeysForDigitsAndSharpS) {
  kit.MenuBarStart("");
  kit.MenuBarAdd({.label = "^1 Eins"});
  kit.MenuBarAdd({.label = "Gro^ß"_cp});
  kit.MenuBarAdd({.label = "[^-]"});
  // 0xE1 is the sharp s in CP437, the same byte that the converted label carries after its "^".
  Script({Key(keys::AltKey(0xE1))});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 2);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
  // The first run left label 2 current, so reaching label 1 is the work of the digit hotkey and
  // not of the starting position. Where no label has that digit, the same key ends the run and is
  // reported unchanged.
  Script({Key(keys::AltKey('1'))});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.label, 1);
  EXPECT_EQ(kit.LastKey(), keys::kEnter);
}

TEST_F(MenuTest, KeepOpenLeavesThePullDownForCloseLevels) {
  BuildMainMenu();
  // With this setting a run that ends in a choice leaves the pull-down and the label highlight on
  // screen, and the caller has to take them down with MenuCloseLevels().
  kit.settings.menuKeepOpen = 1;
  Script({Key(keys::kRight), Key(keys::kDown), Key(keys::kEnter)});
  ASSERT_TRUE(Run());
  EXPECT_EQ(result.entry, 2);
  EXPECT_EQ(kit.OpenWindowCount(), 1);
  EXPECT_EQ(m.screen.Attr(6, 20), Colour(Fore::White, Back::Black));
  EXPECT_EQ(m.screen.Attr(3, 11), Colour(Fore::White, Back::Black));

  result = kit.MenuCloseLevels(-1);
  EXPECT_EQ(kit.OpenWindowCount(), 0);
  EXPECT_EQ(result.entry, 2);  // closing reports the entry
  // The cell that showed the chosen entry is desktop again.
  EXPECT_EQ(m.screen.Get(6, 20), (Cell{0xB1, 0x19}));
  kit.MenuCloseLevels(-1);  // nothing left to close
  EXPECT_EQ(kit.OpenWindowCount(), 0);

  // Leaving with Esc or another key closes the pull-down all the same.
  for (const uint16_t key : {keys::kEsc, keys::kF1}) {
    // The setting is still on, so this loop shows that it applies only to a choice. After the
    // rebuild Datei starts at entry 1 again, and End moves it to 3.
    BuildMainMenu();
    Script({Key(keys::kRight), Key(keys::kEnd), Key(key)});
    ASSERT_TRUE(Run());
    EXPECT_EQ(kit.OpenWindowCount(), 0) << key;
    EXPECT_EQ(result.entry, 3);
  }
}

TEST_F(MenuTest, CloseLevelsLeavesOtherWindowsAlone) {
  kit.OpenWindow(10, 10, 5, 20, Colour(Fore::White, Back::Blue), 1, 0);
  BuildMainMenu();  // shades the screen over the window; it stays open
  Script({Key(keys::kEsc)});
  ASSERT_TRUE(Run());
  // The open window belongs to the test and not to the menu. Closing must be limited to pull-downs
  // the menu opened and must not simply take the topmost window away.
  kit.MenuCloseLevels(-1);
  EXPECT_EQ(kit.OpenWindowCount(), 1);
}

TEST_F(MenuTest, EachKitRunsItsOwnBar) {
  // A second kit on the same machine: screen and input are shared, while bar, settings and last
  // key belong to each kit.
  Kit other(m.platform);
  other.settings.menuBarRow = 3;
  other.MenuBarStart("");
  other.MenuBarAdd({.label = "^Datei", .entries = {"^a", "^b"}});
  // The only label has entries and is current from the start, so its pull-down opens by itself and
  // a single Down reaches entry 2.
  Script({Key(keys::kDown), Key(keys::kEnter)});
  const MenuResult chosen = other.MenuBarRun();
  EXPECT_EQ(chosen.label, 1);
  EXPECT_EQ(chosen.entry, 2);
  EXPECT_EQ(other.LastKey(), keys::kEnter);
}

}  // namespace
}  // namespace zd
