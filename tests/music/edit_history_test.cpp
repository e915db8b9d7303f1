// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo: every change back to the song as opened and forth again,
// what is unsaved, and how little a long song's history keeps.
#include "music/edit_history.h"

#include <gtest/gtest.h>

namespace zd::edit {
namespace {

const tab::TuningChoice kStandard{};

Song LongSong(int count) {
  Song song;
  for (int k = 1; k <= count; ++k) song = SetFret(song, k, 1 + k % 6, k % 5, kStandard, {}).song;
  return song;
}

TEST(History, UndoesEveryKindOfChangeBackToTheOpenedSongAndRedoesThem) {
  const Song opened = LongSong(8);
  History history(opened);
  std::vector<Song> steps{opened};
  auto record = [&](const Edit& edit) {
    ASSERT_TRUE(edit.Done()) << edit.refusal;
    history.Record(edit.song);
    steps.push_back(edit.song);
  };
  record(SetFret(history.Current(), 3, 2, 1, kStandard, {}));
  record(InsertEmpty(history.Current(), 8));
  record(AddLetter(history.Current(), 9, 'c', 15, nullptr));
  record(PasteAfter(history.Current(), 0, CopyRange(history.Current(), 2, 5)));
  record(CutRange(history.Current(), 3, 7));
  record(Transpose(history.Current(), 1, history.Current().Count(), 3));
  record(Halve(history.Current(), 1));
  // A change of the whole song's additions, as the metre dialog makes it.
  Song threeFour = history.Current();
  threeFour.wide.metre = {3, 4};
  threeFour.wide.before.restsAfter = {{4, false}};
  record({threeFour, ""});
  EXPECT_TRUE(history.Unsaved());
  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.Current(), steps[i - 1]) << "after undoing step " << i;
  }
  EXPECT_FALSE(history.Undo());
  EXPECT_FALSE(history.Unsaved());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(history.Current(), steps[i]);
  }
  EXPECT_FALSE(history.Redo());
}

TEST(History, ANewChangeDropsWhatCouldBeRedoneAndNoChangeIsNoStep) {
  const Song opened = LongSong(3);
  History history(opened);
  history.Record(opened);
  EXPECT_FALSE(history.CanUndo());
  history.Record(Halve(opened, 1).song);
  history.MarkSaved();
  EXPECT_FALSE(history.Unsaved());
  history.Undo();
  EXPECT_TRUE(history.Unsaved());
  history.Record(Double(opened, 2).song);
  EXPECT_FALSE(history.CanRedo());
  // The saved song cannot come back by undo or redo any more.
  history.Undo();
  EXPECT_TRUE(history.Unsaved());
}

TEST(History, KeepsOnlyTheChangedFingeringsOfALongSong) {
  const Song opened = LongSong(1000);
  History history(opened);
  history.Record(SetFret(opened, 500, 1, 3, kStandard, {}).song);
  // One fingering before and after, not a thousand.
  EXPECT_LT(history.Bytes(), 2 * 1024u);
  history.Undo();
  EXPECT_EQ(history.Current(), opened);
}

}  // namespace
}  // namespace zd::edit
