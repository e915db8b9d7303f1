// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Grafik's edits of the additions: each key's operation, their reverses,
// and the history that takes them back and brings them again.
#include "music/additions_edits.h"

#include <gtest/gtest.h>

namespace zd::music {
namespace {

TEST(AdditionsEdits, EachToggleTwiceGivesTheValueBack) {
  SongAdditions a;
  a.metre = {3, 4};
  a.fingerings[2].strings = {1, 0, 0, 0, 0};
  for (auto edit : {ToggleDotted, ToggleTriplet, ToggleTie}) {
    for (int k : {1, 2}) {
      const SongAdditions once = edit(a, k);
      EXPECT_FALSE(once.SameMusic(a)) << k;
      EXPECT_TRUE(edit(once, k).SameMusic(a)) << k;
      EXPECT_EQ(edit(once, k).fingerings.size(), a.fingerings.size()) << "no empty entry left";
    }
  }
  EXPECT_TRUE(ToggleDotted(a, 1).Of(1).dotted);
  EXPECT_TRUE(ToggleTriplet(a, 1).Of(1).triplet);
  EXPECT_TRUE(ToggleTie(a, 2).Of(2).tie);
  EXPECT_EQ(ToggleTie(a, 2).Of(2).strings[0], 1) << "the rest of the fingering's statements stay";
}

TEST(AdditionsEdits, TheRestKeyGoesThroughTheLengthsUpToNone) {
  SongAdditions a;
  std::vector<std::string> seen;
  for (int press = 0; press < 6; ++press) {
    a = NextRestAfter(a, 3);
    const auto& rests = a.Of(3).restsAfter;
    seen.push_back(rests.empty() ? "-" : WrittenLengthText(rests[0]));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1/4", "1/8", "1/16", "1/32", "-", "1/4"}));
  SongAdditions written;
  written.fingerings[3].restsAfter = {{4, true}, {8, false}};
  EXPECT_EQ(NextRestAfter(written, 3).Of(3).restsAfter, (std::vector<WrittenLength>{{4, false}}));
  written.fingerings[3].restsAfter = {{2, false}};
  EXPECT_EQ(NextRestAfter(written, 3).Of(3).restsAfter, (std::vector<WrittenLength>{{4, false}}));
}

TEST(AdditionsEdits, TheHistoryTakesBackOneByOneAndBringsAgain) {
  AdditionsHistory history;
  SongAdditions a;
  EXPECT_FALSE(history.CanUndo());
  std::vector<SongAdditions> states = {a};
  for (int k = 1; k <= 3; ++k) {
    history.Keep(a);
    a = ToggleDotted(a, k);
    states.push_back(a);
  }
  a = history.Undo(a);
  EXPECT_TRUE(a.SameMusic(states[2]));
  a = history.Undo(a);
  EXPECT_TRUE(a.SameMusic(states[1]));
  ASSERT_TRUE(history.CanRedo());
  a = history.Redo(a);
  EXPECT_TRUE(a.SameMusic(states[2]));
  // A new edit forgets what could be brought again.
  history.Keep(a);
  a = ToggleTie(a, 1);
  EXPECT_FALSE(history.CanRedo());
  a = history.Undo(a);
  a = history.Undo(a);
  a = history.Undo(a);
  EXPECT_TRUE(a.SameMusic(states[0]));
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace zd::music
