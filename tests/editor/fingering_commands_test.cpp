// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main dialog's commands on the table: which numbers each accepts, how
// deleting and inserting move the fingerings, and the song's upper limit.
#include <gtest/gtest.h>

#include "editor/fingering_dialog.h"
#include "editor_fixture.h"

namespace zd::testing {
namespace {

// Calls the command functions directly on a table in memory, without key input. Song fills the
// table and counts it, Run puts the typed text where a command looks for its number, and the tests
// read the continuation, currentFingering, the beeps and the entries. A refusal and a finished
// deletion or insertion both return FingeringDialog, so the beep count tells them apart. After the
// table changes, CountFingerings has to run before a check or command that relies on the new
// count.
class FingeringCommands : public EditorState {
 protected:
  // Fingerings 1..n, fingering k with its note on position k (mod 28).
  void Song(int n) {
    // The shift by one keeps positions within 1 to 28: k = 28 gives 28 and k = 29 starts again at
    // 1, never 0, which means no note.
    for (int k = 1; k <= n; ++k) Entry(k).position = {1 + (k - 1) % 28, 0, 0, 0, 0};
    CountFingerings(app);
  }
  std::vector<int> Positions(int from, int to) {
    std::vector<int> out;
    for (int k = from; k <= to; ++k) out.push_back(Entry(k).position[0]);
    return out;
  }
  Continuation Run(Continuation (*command)(App&), const std::string& typed) {
    app.inputText = typed;
    return command(app);
  }
};

TEST_F(FingeringCommands, RefusedNumbersBeepAndChangeNothing) {
  struct Case {
    Continuation (*command)(App&);
    std::string typed;
    int proposedAfter;  // currentFingering, raised by one when the dialog shows
  };
  // Deleting and inserting need an existing number, so 6 is refused, while calling up goes one
  // further and fails at 7. A fraction is refused although its whole part exists: "2.5" leaves 2
  // in currentFingering. Text without a number leaves 0.
  const Case cases[] = {
      {DeleteFingering, "6", 6},   {DeleteFingering, "0", 0},   {DeleteFingering, "", 0},
      {DeleteFingering, "abc", 0}, {DeleteFingering, "-1", -1}, {InsertFingering, "6", 6},
      {InsertFingering, "0", 0},   {CallUpFingering, "7", 7},   {CallUpFingering, "0", 0},
      {CallUpFingering, "2.5", 2}, {DeleteFingering, "2.5", 2}, {InsertFingering, "3.01", 3},
  };
  Song(5);
  int beeps = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command, c.typed), Continuation::FingeringDialog) << c.typed;
    EXPECT_EQ(app.currentFingering, c.proposedAfter) << c.typed;
    EXPECT_EQ(Beeps(), ++beeps) << c.typed;
    EXPECT_EQ(Positions(1, 7), (std::vector<int>{1, 2, 3, 4, 5, 0, 0})) << c.typed;
  }
}

TEST_F(FingeringCommands, CallUpTakesAnExistingFingeringOrTheOneAfterTheLast) {
  Song(5);
  for (const char* typed : {"1", "5", "6", " 6 ", "6abc"}) {
    EXPECT_EQ(Run(CallUpFingering, typed), Continuation::EditFingering) << typed;
  }
  // The last text was "6abc", so letters after the number are ignored.
  EXPECT_EQ(app.currentFingering, 6);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FingeringCommands, DeleteMovesTheLaterFingeringsDown) {
  Song(5);
  // Marks beside the position show that the whole entry moves, not just its note.
  Entry(4).sign = {"#", "", "", "", ""};
  Entry(5).durationText = "1/4";
  EXPECT_EQ(Run(DeleteFingering, "3"), Continuation::FingeringDialog);
  EXPECT_EQ(app.currentFingering, 3);
  EXPECT_EQ(Positions(1, 5), (std::vector<int>{1, 2, 4, 5, 0}));
  EXPECT_EQ(Entry(3).sign[0], "#");
  EXPECT_EQ(Entry(4).durationText, "1/4");
  EXPECT_EQ(Entry(5).durationText, "");
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 4);

  // Four fingerings are left, so this deletes the last one, with nothing behind it to move.
  EXPECT_EQ(Run(DeleteFingering, "4"), Continuation::FingeringDialog);
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 3);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FingeringCommands, InsertOpensAGapThatEndsTheCountUntilFilled) {
  Song(5);
  EXPECT_EQ(Run(InsertFingering, "2"), Continuation::FingeringDialog);
  EXPECT_EQ(Positions(1, 7), (std::vector<int>{1, 0, 2, 3, 4, 5, 0}));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 1);
  // With a count of 1 the highest number taken is 2, the gap itself.
  EXPECT_EQ(Run(CallUpFingering, "3"), Continuation::FingeringDialog);
  EXPECT_EQ(Run(CallUpFingering, "2"), Continuation::EditFingering);
  Entry(2).position[0] = 20;
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 6);
}

TEST_F(FingeringCommands, ASongStaysWithin1000Fingerings) {
  Song(1000);
  EXPECT_EQ(Run(CallUpFingering, "1001"), Continuation::FingeringDialog);
  EXPECT_EQ(Run(InsertFingering, "5"), Continuation::FingeringDialog);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_FALSE(Entry(kLastEntry).InUse());
  EXPECT_EQ(Run(CallUpFingering, "1000"), Continuation::EditFingering);

  // One fewer: the insertion is taken, and the song reaches 1000 once its
  // gap is filled.
  EXPECT_EQ(Run(DeleteFingering, "1"), Continuation::FingeringDialog);
  CountFingerings(app);
  EXPECT_EQ(Run(InsertFingering, "1"), Continuation::FingeringDialog);
  // The 999 fingerings moved up to 2 to 1000, leaving the last entry, 1001, free.
  EXPECT_TRUE(Entry(1000).InUse());
  EXPECT_FALSE(Entry(kLastEntry).InUse());
  CountFingerings(app);
  EXPECT_EQ(Run(CallUpFingering, "1"), Continuation::EditFingering);
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(FingeringCommands, AGapBeforeALongRunCountsWhatFillingItWouldMake) {
  // A file made elsewhere: 5 fingerings, an end record, then in-use records
  // up to the table's last entry. Filling the gap would make 1001.
  Song(5);
  for (int k = 7; k <= kLastEntry; ++k) Entry(k).position = {9, 0, 0, 0, 0};
  CountFingerings(app);
  // The count is 5, so 6 is the next number, yet it is refused: the 995 entries from 7 to 1001
  // count too, and 5 + 1 + 995 is 1001.
  EXPECT_EQ(Run(CallUpFingering, "6"), Continuation::FingeringDialog);
  EXPECT_EQ(Run(InsertFingering, "3"), Continuation::FingeringDialog);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(Positions(1, 7), (std::vector<int>{1, 2, 3, 4, 5, 0, 9}));
  EXPECT_EQ(Run(CallUpFingering, "5"), Continuation::EditFingering);
}

TEST_F(FingeringCommands, AFullTableIsEditedButNeverPastItsEnd) {
  for (int k = 1; k <= kLastEntry; ++k) Entry(k).position = {3, 0, 0, 0, 0};
  Entry(kLastEntry).position = {4, 0, 0, 0, 0};
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, kLastEntry);
  // Above the limit of 1000, but the entry exists and editing it adds nothing.
  EXPECT_EQ(Run(CallUpFingering, "1001"), Continuation::EditFingering);
  EXPECT_EQ(Run(CallUpFingering, "1002"), Continuation::FingeringDialog);
  EXPECT_EQ(Run(InsertFingering, "1"), Continuation::FingeringDialog);
  // The last entry moves down to 1000, recognisable by its position 4, and its old place is
  // cleared.
  EXPECT_EQ(Run(DeleteFingering, "1000"), Continuation::FingeringDialog);
  EXPECT_EQ(Entry(1000).position[0], 4);
  EXPECT_FALSE(Entry(kLastEntry).InUse());
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(FingeringCommands, EditorCommandNeedsACurrentSong) {
  app.currentFingering = 9;
  app.currentSongName = "";
  EXPECT_EQ(EditorCommand(app), Continuation::NoSongNotice);
  EXPECT_EQ(app.currentFingering, 9);
  app.currentSongName = "lied";
  EXPECT_EQ(EditorCommand(app), Continuation::FingeringDialog);
  // The dialog raises this by one, so it opens proposing 1.
  EXPECT_EQ(app.currentFingering, 0);
}

TEST(FingeringNumberText, NoLeadingBlankAtMostFourCharacters) {
  EXPECT_EQ(FingeringNumberText(1), "1");
  EXPECT_EQ(FingeringNumberText(12), "12");
  EXPECT_EQ(FingeringNumberText(1000), "1000");
  // Longer numbers are cut after four characters, not rounded.
  EXPECT_EQ(FingeringNumberText(10000), "1000");
  EXPECT_EQ(FingeringNumberText(-2), "-2");
}

}  // namespace
}  // namespace zd::testing
