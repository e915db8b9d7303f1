// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's edits of a song and their undo, on song values alone: what
// each edit makes of the song, and that taking the edits back, newest first,
// gives back the song exactly as it was, however they were mixed.
#include "music/song_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zd::music {
namespace {

constexpr int kEntries = 12;

// A fingering whose note stands on `position`; a sign left as the file gives
// it (a blank), so that an edit that lost the blank would show.
FingeringEntry Note(int position, int kind = 0, const std::string& duration = "1/4 ") {
  FingeringEntry entry;
  entry.position[0] = position;
  entry.sign[0] = " ";
  entry.kind[0] = kind;
  entry.durationText = duration;
  entry.durationKind = 3;
  return entry;
}

// Fingerings 1..count on positions 11, 12, ...; after the end entry, where a
// song with an insertion's gap holds more, the positions `behind`.
Fingerings Song(int count, const std::vector<int>& behind = {}) {
  Fingerings song(kEntries);
  for (int k = 1; k <= count; ++k) song[static_cast<std::size_t>(k)] = Note(10 + k);
  for (std::size_t i = 0; i < behind.size(); ++i) {
    song[static_cast<std::size_t>(count) + 2 + i] = Note(behind[i]);
  }
  return song;
}

// The first note's position of entries 1..kEntries-1 (0 for an empty one).
std::vector<int> Positions(const Fingerings& song) {
  std::vector<int> positions;
  for (std::size_t k = 1; k < song.size(); ++k) positions.push_back(song[k].position[0]);
  return positions;
}

void ExpectSame(const Fingerings& a, const Fingerings& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(SameEntry(a[k], b[k])) << "entry " << k;
}

TEST(SongEdits, WhatEachEditMakesOfTheSong) {
  struct Case {
    const char* what;
    Fingerings before;
    Edited (*edit)(Fingerings);
    std::vector<int> after;
  };
  const Case cases[] = {
      {"delete 3 of 5",
       Song(5),
       [](Fingerings s) { return DeleteFingering(std::move(s), 3, 5); },
       {11, 12, 14, 15, 0, 0, 0, 0, 0, 0, 0}},
      {"delete the last",
       Song(5),
       [](Fingerings s) { return DeleteFingering(std::move(s), 5, 5); },
       {11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0}},
      {"delete the only one",
       Song(1),
       [](Fingerings s) { return DeleteFingering(std::move(s), 1, 1); },
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"insert at 2 of 5",
       Song(5),
       [](Fingerings s) { return InsertFingering(std::move(s), 2, 5); },
       {11, 0, 12, 13, 14, 15, 0, 0, 0, 0, 0}},
      // Before a gap: the fingerings behind it stay where they are.
      {"delete before a gap",
       Song(3, {20, 21}),
       [](Fingerings s) { return DeleteFingering(std::move(s), 1, 3); },
       {12, 13, 0, 0, 20, 21, 0, 0, 0, 0, 0}},
      {"insert before a gap",
       Song(3, {20, 21}),
       [](Fingerings s) { return InsertFingering(std::move(s), 3, 3); },
       {11, 12, 0, 13, 20, 21, 0, 0, 0, 0, 0}},
      {"change one",
       Song(3),
       [](Fingerings s) { return ChangeFingering(std::move(s), 2, Note(28)); },
       {11, 28, 13, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Edited edited = c.edit(c.before);
    EXPECT_EQ(Positions(edited.song), c.after);
    ExpectSame(Undo(edited.song, edited.undo), c.before);
  }
}

// The end entry of an insertion keeps what a file made elsewhere left in it
// beside an empty position (a kind, a duration): the undo gives it back.
TEST(SongEdits, UndoingAnInsertionGivesBackTheEndEntryWhole) {
  Fingerings song = Song(2);
  song[3].kind[2] = 2;
  song[3].durationText = "1/8 ";
  const Edited edited = InsertFingering(song, 1, 2);
  EXPECT_TRUE(SameEntry(edited.song[3], Note(12)));
  ExpectSame(Undo(edited.song, edited.undo), song);
}

// Edits of every kind, mixed as a user makes them; taken back newest first,
// each undo gives the song of the step before, down to the first.
TEST(SongEdits, TakenBackStepByStepEverySongComesBack) {
  std::vector<Fingerings> songs{Song(5, {27})};
  EditHistory history;
  const auto keep = [&](Edited edited) {
    history.Keep(std::move(edited.undo));
    songs.push_back(std::move(edited.song));
  };
  keep(DeleteFingering(songs.back(), 2, 5));
  keep(ChangeFingering(songs.back(), 3, Note(1, 2, "1/16")));
  keep(InsertFingering(songs.back(), 1, 4));
  keep(ChangeFingering(songs.back(), 1, Note(20)));
  keep(DeleteFingering(songs.back(), 5, 5));
  keep(DeleteFingering(songs.back(), 1, 4));
  keep(InsertFingering(songs.back(), 3, 3));

  Fingerings song = songs.back();
  for (std::size_t step = songs.size() - 1; step > 0; --step) {
    SCOPED_TRACE(step);
    const std::optional<SongEdit> newest = history.TakeNewest();
    ASSERT_TRUE(newest.has_value());
    song = Undo(std::move(song), *newest);
    ExpectSame(song, songs[step - 1]);
  }
  EXPECT_TRUE(history.Empty());
  EXPECT_FALSE(history.TakeNewest().has_value());
}

// At rest (nothing kept, or everything taken back or forgotten) the history
// holds no memory.
TEST(SongEdits, AnEmptyHistoryHoldsNoMemory) {
  EditHistory history;
  EXPECT_EQ(history.Capacity(), 0u);
  for (int i = 0; i < 3; ++i) history.Keep(ChangeFingering(Song(3), 1, Note(5)).undo);
  EXPECT_GT(history.Capacity(), 0u);
  history.TakeNewest();
  history.TakeNewest();
  history.TakeNewest();
  EXPECT_EQ(history.Capacity(), 0u);
  history.Keep(DeleteFingering(Song(3), 1, 3).undo);
  history.Clear();
  EXPECT_TRUE(history.Empty());
  EXPECT_EQ(history.Capacity(), 0u);
}

TEST(SongEdits, AnEmptySignAndABlankOneAreNotTheSameEntry) {
  FingeringEntry edited = Note(15);
  edited.sign[0] = "";
  EXPECT_FALSE(SameEntry(edited, Note(15)));
  EXPECT_TRUE(SameEntry(Note(15), Note(15)));
}

}  // namespace
}  // namespace zd::music
