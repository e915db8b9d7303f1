// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The playback speed as a user sets it, and what "speed.gat" holds afterwards.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace zd::testing {
namespace {

// Drives the dialog by script: a test queues keys, typed text or clicks, Run() plays them, and the
// checks then read the screen, the speaker and speed.gat. A fresh machine on the same home is a
// new program start over the files the last one left.
class SpeedTest : public Scenario {
 protected:
  void OpenSpeed() { Keys(keys::AltKey('n'), keys::kDown, keys::kEnter); }
};

TEST_F(SpeedTest, FirstUseShows100AndEscStoresNothing) {
  OpenSpeed();
  Run();
  EXPECT_EQ(Text(6, 9, 33), "    Spielgeschwindigkeit         ");
  EXPECT_EQ(Attr(6, 9), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Text(8, 13, 14), "1 bis 1000  : ");
  EXPECT_EQ(Text(8, 30, 4), "100 ");
  EXPECT_EQ(Text(11, 26, 14), "  übernehmen  ");
  EXPECT_EQ(Text(11, 10, 14), "    zurück    ");
  EXPECT_TRUE(Exists("speed.gat"));

  machine.emplace(home);
  OpenSpeed();
  Key(keys::kEsc);
  Run();
  // The 100 on the screen is a default and is not written back: opening the dialog and leaving it
  // with Esc keeps the record empty.
  EXPECT_EQ(ReadFile("speed.gat"), "");
}

TEST_F(SpeedTest, TypedValuesAreStoredAsTypedOrRefused) {
  struct Case {
    std::string typed;
    std::string stored;  // "" = refused with a beep
  };
  // Text that begins with a number from 1 to 1000 passes and is stored as typed, blank-filled to
  // five characters, so the record can hold "12a  ". 0.5 and abc are refused, and 1001 lies one
  // past the limit.
  const Case cases[] = {
      {"1000", "1000 "}, {"12a", "12a  "}, {"1.5", "1.5  "}, {"1", "1    "},
      {"1001", ""},      {"0.5", ""},      {"abc", ""},      {"0", ""},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    // Written anew for each case, so that after a refusal 250 can only be the value from before.
    WriteFile("speed.gat", "250  ");
    OpenSpeed();
    Type(c.typed);
    Key(keys::kF8);
    Run();
    if (c.stored.empty()) {
      EXPECT_EQ(ReadFile("speed.gat"), "250  ") << c.typed;
      EXPECT_EQ(machine->speaker.BeepCount(), 1) << c.typed;
      // The dialog comes back with the stored value.
      EXPECT_EQ(Text(8, 30, 4), "250 ") << c.typed;
    } else {
      EXPECT_EQ(ReadFile("speed.gat"), c.stored) << c.typed;
      EXPECT_EQ(machine->speaker.BeepCount(), 0) << c.typed;
    }
  }
}

TEST_F(SpeedTest, EnterInTheFieldDoesNotStoreButTheButtonDoes) {
  WriteFile("speed.gat", "250  ");
  OpenSpeed();
  Type("300");
  Key(keys::kEnter);
  Run();
  EXPECT_EQ(ReadFile("speed.gat"), "250  ");

  machine.emplace(home);
  OpenSpeed();
  Type("300");
  // Column 30 lies in the "übernehmen" button, which covers columns 26 to 39 of row 11.
  Click(11, 30);
  Run();
  EXPECT_EQ(ReadFile("speed.gat"), "300  ");
}

TEST_F(SpeedTest, StoredRecordsWithoutAValueShow100) {
  for (const std::string& stored : std::initializer_list<std::string>{
           std::string(5, ' '), std::string(5, '\0'), std::string("0    ")}) {
    machine.emplace(home);
    WriteFile("speed.gat", stored);
    OpenSpeed();
    Run();
    EXPECT_EQ(Text(8, 30, 4), "100 ");
  }
}

}  // namespace
}  // namespace zd::testing
