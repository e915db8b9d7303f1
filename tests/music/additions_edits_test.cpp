// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Grafik's edits of the additions: each key's operation, their reverses,
// and the history that takes them back and brings them again.
#include "music/additions_edits.h"

#include <gtest/gtest.h>

#include "music/edit_history.h"
#include "music/song_writing.h"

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

// The additions' edits go through the song's one history with the notes'
// edits: taken back one by one, brought again, forgotten by a new edit.
TEST(AdditionsEdits, TheSongsHistoryTakesThemBackOneByOneAndBringsThemAgain) {
  std::vector<FingeringEntry> table(4);
  for (int k = 1; k <= 3; ++k) {
    table[static_cast<std::size_t>(k)].position[0] = 10 + k;
    table[static_cast<std::size_t>(k)].durationText = "1/4";
  }
  edit::History history(edit::SongOf(table, 3));
  std::vector<edit::Song> states = {history.Current()};
  for (int k = 1; k <= 3; ++k) {
    history.Record(edit::ChangeAdditions(history.Current(), k, ToggleDotted));
    states.push_back(history.Current());
  }
  EXPECT_TRUE(history.Current().added[3].dotted);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(history.Current(), states[2]);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(history.Current(), states[1]);
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(history.Current(), states[2]);
  // A new edit, of a note this time, forgets what could be brought again.
  history.Record(edit::RemoveNote(history.Current(), 1, 0).song);
  EXPECT_FALSE(history.CanRedo());
  history.Record(edit::ChangeAdditions(history.Current(), 2, NextRestAfter));
  EXPECT_EQ(history.Current().added[2].restsAfter, (std::vector<WrittenLength>{{4, false}}));
  while (history.Undo()) {
  }
  EXPECT_EQ(history.Current(), states[0]);
  EXPECT_EQ(edit::AdditionsOf(history.Current(), {}).fingerings.size(), 0u);
}

}  // namespace
}  // namespace zd::music
