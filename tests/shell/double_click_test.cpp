// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A double-click is one gesture: its first press acts, and the second press
// never reaches the screen that the first one opened. Single clicks on that
// screen still work, at once elsewhere and after a pause anywhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace zd::testing {
namespace {

class DoubleClickTest : public Scenario {
 public:
  using Scenario::Click;
  using Scenario::DoubleClick;
  using Scenario::Key;
  using Scenario::Keys;
  using Scenario::Pause;
  using Scenario::ScreenHas;
  using Scenario::Tones;
  using Scenario::WriteFile;

  // An archive of songs "lied1", "lied2", ... with one fingering each.
  void WriteSongs(int count) {
    std::string archive;
    for (int k = 1; k <= count; ++k) {
      std::string entry = "lied" + std::to_string(k);
      entry.resize(8, ' ');
      std::string text = "Text " + std::to_string(k);
      text.resize(40, ' ');
      archive += entry + text;
      WriteFile("lied" + std::to_string(k) + ".git", kRecord);
    }
    WriteFile("liedarch.gat", archive);
  }
  void OpenBrowser() { Keys(keys::AltKey('d'), keys::CharKey('v')); }
  bool OnDetailScreen() const { return Text(7, 9, 18) == "gewählte Datei ..."; }
  std::string ChosenName() const { return Text(9, 9, 12); }
  bool ListShown() const { return Text(5, 20, 16) == " Lied auswählen "; }
  bool StaffListShown() const { return ScreenHas(" Griff-Nr. 1 ("); }

  // Note 1 on position 7, a quarter.
  static constexpr const char* kRecord = " 7  0  0  0  0      1/4  1 0 0 0 0 3";
};

TEST_F(DoubleClickTest, TheSecondPressNeverActsOnTheScreenTheFirstOpened) {
  struct Case {
    const char* what;
    int songs;
    std::function<void(DoubleClickTest&)> before;  // keys up to the gesture
    int row, col;                                  // where the user double-clicks
    std::function<void(DoubleClickTest&)> check;   // the screen the first press opened
  };
  const Case cases[] = {
      {"list line 9 over \"aus Archiv entfernen\"", 10, [](DoubleClickTest& t) { t.OpenBrowser(); },
       14, 30,
       [](DoubleClickTest& t) {
         EXPECT_TRUE(t.OnDetailScreen());
         EXPECT_EQ(t.ChosenName(), "lied9   .git");
       }},
      {"list line 11 over \"als aktuelles Lied wählen\"", 12,
       [](DoubleClickTest& t) { t.OpenBrowser(); }, 16, 30,
       [](DoubleClickTest& t) {
         EXPECT_TRUE(t.OnDetailScreen());
         EXPECT_EQ(t.ChosenName(), "lied11  .git");
         EXPECT_EQ(t.Tones(2000), 0);
       }},
      {"the entry \"vorhandene bearbeiten\" over list line 1", 3,
       [](DoubleClickTest& t) {
         t.Click(3, 13);
         t.Pause();
       },
       6, 15,
       [](DoubleClickTest& t) {
         EXPECT_TRUE(t.ListShown());
         EXPECT_FALSE(t.OnDetailScreen());
       }},
      {"\"aufrufen\" over a staff line", 1,
       [](DoubleClickTest& t) {
         t.WriteFile("aktlied.gat", "lied1   " + std::string(40, ' '));
         t.Key(keys::AltKey('e'));
       },
       10, 30,
       [](DoubleClickTest& t) {
         EXPECT_TRUE(t.StaffListShown());
         EXPECT_FALSE(t.ScreenHas("bearbeiten ..."));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.emplace(home);
    WriteSongs(c.songs);
    c.before(*this);
    const std::string archive = ReadFile("liedarch.gat");
    const std::string current = ReadFile("aktlied.gat");
    const std::string song = ReadFile("lied1.git");
    DoubleClick(c.row, c.col);
    EXPECT_FALSE(Run());
    c.check(*this);
    EXPECT_EQ(ReadFile("liedarch.gat"), archive);
    EXPECT_EQ(ReadFile("aktlied.gat"), current);
    EXPECT_EQ(ReadFile("lied1.git"), song);
  }
}

TEST_F(DoubleClickTest, SingleClicksOnTheNewScreenStillWork) {
  // After a pause, a click on the very cell of the first one acts.
  WriteSongs(10);
  const std::string archive = ReadFile("liedarch.gat");
  OpenBrowser();
  Click(14, 30);
  Pause();
  Click(14, 30);
  EXPECT_FALSE(Run());
  std::string removed = "0";
  removed.resize(48, ' ');
  EXPECT_EQ(ReadFile("liedarch.gat"), archive.substr(0, 8 * 48) + removed + archive.substr(9 * 48));

  // At once, a click elsewhere is the user's answer to the new screen.
  machine.emplace(home);
  OpenBrowser();
  Click(7, 30);
  Click(18, 30);  // "Z U R Ü C K"
  EXPECT_FALSE(Run());
  EXPECT_FALSE(OnDetailScreen());
  EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black));  // the menu bar, "[-]" current

  // A triple-click is one gesture too: the third press does not act either.
  machine.emplace(home);
  WriteSongs(10);
  OpenBrowser();
  DoubleClick(14, 30);
  input().Advance(1);
  Click(14, 30);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(OnDetailScreen());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
}

// While the program is still busy with a click, the user may click again,
// anywhere: that press came before the next screen could be seen.
TEST_F(DoubleClickTest, APressMadeBeforeTheScreenWasShownDoesNotActOnIt) {
  WriteSongs(10);
  OpenBrowser();
  Click(14, 30);
  input().ClickAhead(18, 30);  // "Z U R Ü C K" of the detail screen
  input().Then([this] {
    EXPECT_TRUE(OnDetailScreen());
    EXPECT_EQ(ChosenName(), "lied9   .git");
  });
  // Seen, the button works.
  Pause();
  Click(18, 30);
  EXPECT_FALSE(Run());
  EXPECT_FALSE(OnDetailScreen());
  EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black));
}

}  // namespace
}  // namespace zd::testing
