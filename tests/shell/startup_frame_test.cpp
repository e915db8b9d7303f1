// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up and the screen frame: what a user sees when the program starts.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace zd::testing {
namespace {

using StartUpTest = Scenario;

TEST_F(StartUpTest, FirstStartInAnEmptyDirectory) {
  EXPECT_FALSE(Run());  // waits in the menu when the script ends

  // Title row: white on brown, the name box in yellow and light red on blue.
  EXPECT_EQ(Attr(1, 1), Colour(Fore::White, Back::Brown));
  EXPECT_EQ(Text(1, 4, 10), " XKORDELA ");
  EXPECT_EQ(Attr(1, 4), Colour(Fore::Yellow, Back::Blue));
  EXPECT_EQ(Attr(1, 5), Colour(Fore::Yellow, Back::Blue));
  EXPECT_EQ(Attr(1, 6), Colour(Fore::LightRed, Back::Blue));
  EXPECT_EQ(Attr(1, 13), Colour(Fore::LightRed, Back::Blue));
  EXPECT_EQ(Attr(1, 14), Colour(Fore::White, Back::Brown));
  EXPECT_EQ(Text(1, 15, 49), " Übertragungsprogramm :  Noten auf Kordelagriffe ");
  EXPECT_EQ(Attr(1, 63), Colour(Fore::White, Back::Brown));
  // Title rule with the name rule and the date (22.12.2026 is a Tuesday).
  EXPECT_EQ(Text(2, 1, 3), "═══");
  EXPECT_EQ(Attr(2, 1), Colour(Fore::Cyan, Back::Brown));
  EXPECT_EQ(Text(2, 4, 10), "══════════");
  EXPECT_EQ(Attr(2, 4), Colour(Fore::Cyan, Back::Blue));
  EXPECT_EQ(Attr(2, 14), Colour(Fore::Cyan, Back::Brown));
  EXPECT_EQ(Text(2, 57, 21), " Dienstag 22.12.2026 ");
  EXPECT_EQ(Attr(2, 57), Colour(Fore::Cyan, Back::Brown));
  EXPECT_EQ(Text(2, 78, 3), "═══");
  // Desktop and the plain status row without a current song.
  EXPECT_EQ(Text(12, 1, 3), "▒▒▒");
  EXPECT_EQ(Attr(12, 1), Colour(Fore::LightCyan, Back::Black));
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
  for (int col = 1; col <= 80; ++col)
    ASSERT_EQ(Attr(25, col), Colour(Fore::Black, Back::Brown)) << col;

  EXPECT_TRUE(Exists("aktlied.gat"));
  EXPECT_EQ(ReadFile("aktlied.gat"), "");
}

TEST_F(StartUpTest, CurrentSongIsReadFromTheFileAndCutAtItsFirstBlank) {
  struct Case {
    std::string storedName;
    std::string statusBox;  // "" = no current song
  };
  const std::string text = "Ein Lied" + std::string(32, ' ');
  const Case cases[] = {
      {"LIED 1  ", " LIED.git * " + text + " "},
      {"ABCDEFGH", " ABCDEFGH.git * " + text + " "},
      {" abc    ", ""},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    WriteFile("aktlied.gat", c.storedName + text);
    Run();
    if (c.statusBox.empty()) {
      EXPECT_EQ(Text(25, 1, 80), std::string(80, ' ')) << c.storedName;
    } else {
      EXPECT_EQ(Text(25, 1, 19), " aktuelles Lied :  ") << c.storedName;
      EXPECT_EQ(Text(25, 20, static_cast<int>(c.statusBox.size())), c.statusBox) << c.storedName;
      EXPECT_EQ(Attr(25, 20), Colour(Fore::Yellow, Back::Red));
      EXPECT_EQ(Attr(25, 1), Colour(Fore::Black, Back::Brown));
    }
    EXPECT_EQ(ReadFile("aktlied.gat"), c.storedName + text) << "start-up writes nothing";
  }
}

TEST_F(StartUpTest, WeekdayFollowsTheCountryAndIsReadAtEveryRepaint) {
  m().dos.country = 1;
  Run();
  EXPECT_EQ(Text(2, 57, 20), " Tuesday 22.12.2026 ");

  // Past midnight the weekday changes at the next repaint; the date, read
  // once at start-up, does not.
  machine.emplace(home);
  input().Then([this] {
    m().clock.weekday = 3;
    m().clock.today = {2026, 12, 23};
  });
  Key(keys::kEsc);  // the quit question repaints the frame
  Run();
  EXPECT_EQ(Text(2, 57, 21), " Mittwoch 22.12.2026 ");
}

}  // namespace
}  // namespace zd::testing
