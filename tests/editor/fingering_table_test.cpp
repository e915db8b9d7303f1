// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading, counting and saving the fingering table against real song files:
// end records, records beyond the song, insertion gaps, files longer than
// the table and values no editor would write.
#include "store/fingering_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/fingering_dialog.h"
#include "editor_fixture.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

using FingeringTable = EditorState;

const std::string kEndRecord = Rec({0, 0, 0, 0, 0});

// Records 1..n, record k with note 1 on position 1 + k % 28 and note 2 on a
// position that tells records 28 apart, so that every record differs.
std::string Records(int n) {
  std::string bytes;
  for (int k = 1; k <= n; ++k) {
    bytes += Rec({1 + k % 28, 1 + (k / 28) % 28, 0, 0, 0}, "#    ", "1/8 ", {2, 0, 0, 0, 0}, 4);
  }
  return bytes;
}

TEST_F(FingeringTable, NoCurrentSongLoadsNothing) {
  app.currentSongName = "";
  Entry(1).position = {5, 0, 0, 0, 0};
  EXPECT_FALSE(LoadSongNotes(app));
  EXPECT_EQ(Entry(1).position[0], 5);
  EXPECT_TRUE(std::filesystem::is_empty(home));
}

TEST_F(FingeringTable, FieldsAreReadAsTheFileHoldsThem) {
  WriteSong(Rec({7, 0, 28, 0, 12}, " # b ", "1/4 ", {1, 0, 2, 0, 3}, 3));
  ASSERT_TRUE(LoadSongNotes(app));
  const FingeringEntry& e = Entry(1);
  EXPECT_EQ(e.position, (std::array<int, 5>{7, 0, 28, 0, 12}));
  EXPECT_EQ(e.sign, (std::array<std::string, 5>{" ", "#", " ", "b", " "}));
  EXPECT_EQ(e.kind, (std::array<int, 5>{1, 0, 2, 0, 3}));
  EXPECT_EQ(e.durationText, "1/4 ");
  EXPECT_EQ(e.durationKind, 3);
}

// A file from another machine may write positive numbers with their sign:
// the fingering counts, and a save writes it the way this program does.
TEST_F(FingeringTable, NumbersWithAPlusSignCountAndAreSavedWithout) {
  WriteSong("+7  0  0  0  0      1/4 +1 0 0 0 0+3" + kEndRecord);
  ASSERT_TRUE(LoadSongNotes(app));
  EXPECT_EQ(Entry(1).position[0], 7);
  EXPECT_EQ(Entry(1).kind[0], 1);
  EXPECT_EQ(Entry(1).durationKind, 3);
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 1);
  SaveSongNotes(app);
  EXPECT_EQ(SongRecord(1), Rec({7, 0, 0, 0, 0}, "     ", "1/4 ", {1, 0, 0, 0, 0}, 3));
}

TEST_F(FingeringTable, ANewSongLeavesNothingOfTheSongBefore) {
  WriteSong(Records(3));
  ASSERT_TRUE(LoadSongNotes(app));
  app.currentSongName = "neu";
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 0);
  EXPECT_EQ(app.lastEmptyEntry, 1);
  for (int k = 0; k <= kLastEntry; ++k) {
    ASSERT_FALSE(Entry(k).InUse()) << k;
    ASSERT_EQ(Entry(k).durationText, "") << k;
    ASSERT_EQ(Entry(k).sign[0], "") << k;
  }
  EXPECT_TRUE(std::filesystem::exists(home + "/neu.git"));
}

TEST_F(FingeringTable, AnEndRecordEndsTheSongButTheRecordsAfterItAreWrittenToo) {
  const std::string file = Rec({7, 0, 0, 0, 0}) + Rec({8, 9, 0, 0, 0}, "#b   ") +
                           Rec({0, 0, 0, 0, 0}, "#    ", "1/2 ", {2, 0, 0, 0, 0}, 2) +
                           Rec({10, 0, 0, 0, 0}, "     ", "1/4 ", {1, 0, 0, 0, 0}, 3) +
                           Rec({0, 11, 0, 0, 0});
  WriteSong(file);
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 2);
  EXPECT_EQ(app.lastEmptyEntry, 3);
  EXPECT_EQ(Entry(4).position[0], 10);
  EXPECT_EQ(Entry(5).position[1], 11);

  SaveSongNotes(app);
  EXPECT_EQ(Song(), file);

  // Record 5 is written from the table, and nothing after it.
  Entry(5).durationText = "1/8";
  SaveSongNotes(app);
  EXPECT_EQ(Song().size(), 5u * 36);
  EXPECT_EQ(SongRecord(5), Rec({0, 11, 0, 0, 0}, "     ", "1/8 "));
  EXPECT_EQ(Song().substr(0, 4 * 36), file.substr(0, 4 * 36));
}

TEST_F(FingeringTable, AShorterSongEmptiesTheRecordsOfItsDeletedFingerings) {
  const std::string file = Records(14);
  WriteSong(file);
  ASSERT_TRUE(LoadSongNotes(app));
  // Deleting the last four fingerings leaves a song of 10.
  for (const char* last : {"14", "13", "12", "11"}) {
    CountFingerings(app);
    app.inputText = last;
    ASSERT_EQ(DeleteFingering(app), Continuation::FingeringDialog);
  }
  SaveSongNotes(app);
  EXPECT_EQ(app.fingeringCount, 10);
  ASSERT_EQ(Song().size(), 14u * 36);
  EXPECT_EQ(Song().substr(0, 10 * 36), file.substr(0, 10 * 36));
  // The four deleted ones are empty records now, the file as long as before.
  for (int k = 11; k <= 14; ++k) EXPECT_EQ(SongRecord(k), kEndRecord) << k;

  // Filling the song's end again brings none of them back.
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  Entry(11).position = {5, 0, 0, 0, 0};
  SaveSongNotes(app);
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 11);
}

TEST_F(FingeringTable, ANewSongGetsItsFingeringsAndOneEndRecord) {
  ASSERT_TRUE(LoadSongNotes(app));
  Entry(1).position = {19, 0, 0, 0, 0};
  Entry(1).durationText = "1/1";
  Entry(2).position = {3, 4, 0, 0, 0};
  Entry(2).sign = {"#", "", "", "", ""};
  Entry(2).kind = {2, 0, 0, 0, 0};
  SaveSongNotes(app);
  EXPECT_EQ(Song(), Rec({19, 0, 0, 0, 0}, "     ", "1/1 ") +
                        Rec({3, 4, 0, 0, 0}, "#    ", "    ", {2, 0, 0, 0, 0}) + kEndRecord);
}

TEST_F(FingeringTable, TheGapOfAnInsertionSurvivesASave) {
  const std::string file = Records(5);
  WriteSong(file);
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  app.inputText = "2";
  ASSERT_EQ(InsertFingering(app), Continuation::FingeringDialog);
  SaveSongNotes(app);
  EXPECT_EQ(app.fingeringCount, 1);
  ASSERT_EQ(Song().size(), 6u * 36);
  EXPECT_EQ(SongRecord(1), file.substr(0, 36));
  EXPECT_EQ(SongRecord(2), kEndRecord);
  EXPECT_EQ(Song().substr(2 * 36), file.substr(36));

  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 1);
  EXPECT_EQ(EncodeEntry(Entry(6)), file.substr(4 * 36, 36));
}

TEST_F(FingeringTable, FingeringsBehindTwoEmptyEntriesAreNotLost) {
  // Three fingerings entered, an insertion at 2, then fingering 1 deleted:
  // entries 1 and 2 are empty, the former 2 and 3 wait at 3 and 4.
  ASSERT_TRUE(LoadSongNotes(app));
  for (int k = 1; k <= 3; ++k) Entry(k).position = {k, 0, 0, 0, 0};
  SaveSongNotes(app);
  CountFingerings(app);
  app.inputText = "2";
  ASSERT_EQ(InsertFingering(app), Continuation::FingeringDialog);
  CountFingerings(app);
  app.inputText = "1";
  ASSERT_EQ(DeleteFingering(app), Continuation::FingeringDialog);
  SaveSongNotes(app);
  EXPECT_EQ(Song(), kEndRecord + kEndRecord + Rec({2, 0, 0, 0, 0}) + Rec({3, 0, 0, 0, 0}));

  ASSERT_TRUE(LoadSongNotes(app));
  EXPECT_EQ(Entry(3).position[0], 2);
  EXPECT_EQ(Entry(4).position[0], 3);
}

TEST_F(FingeringTable, RecordsBehindTheSecondEmptyEntryThatHoldTheTableStayAsTheyAre) {
  // Written elsewhere without the leading blanks; the values are the table's.
  const std::string elsewhere = "7  " + Rec({0, 0, 0, 0, 0}).substr(3);
  const std::string file = Rec({5, 0, 0, 0, 0}) + kEndRecord + kEndRecord + elsewhere;
  WriteSong(file);
  ASSERT_TRUE(LoadSongNotes(app));
  EXPECT_EQ(Entry(4).position[0], 7);
  SaveSongNotes(app);
  EXPECT_EQ(Song(), file);
}

TEST_F(FingeringTable, AFileLongerThanTheTableKeepsWhatLiesBeyond) {
  const std::string file = Records(1100);
  WriteSong(file);
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  // Every entry is in use; the count stops at the table's end.
  EXPECT_EQ(app.fingeringCount, kLastEntry);
  EXPECT_EQ(EncodeEntry(Entry(kLastEntry)), file.substr(1000 * 36, 36));

  Entry(1).sign[0] = "b";
  Entry(kLastEntry).durationText = "1/2";
  SaveSongNotes(app);
  const std::string saved = Song();
  ASSERT_EQ(saved.size(), file.size());
  EXPECT_EQ(saved.substr(15, 1), "b");
  EXPECT_EQ(saved.substr(1000 * 36 + 20, 4), "1/2 ");
  EXPECT_EQ(saved.substr(36, 999 * 36), file.substr(36, 999 * 36));
  EXPECT_EQ(saved.substr(1001 * 36), file.substr(1001 * 36));
}

TEST_F(FingeringTable, ValuesNoEditorWritesAreKept) {
  // Positions off the staff, kinds no option stands for, control and zero
  // bytes in the sign and duration fields.
  const std::string odd = " 99100 0  7  29" + std::string("\0\x07#b\x1b", 5) +
                          std::string("\x01\0ab", 4) + " 799 0 3 142";
  ASSERT_EQ(odd.size(), 36u);
  WriteSong(Rec({4, 0, 0, 0, 0}) + odd + Rec({6, 0, 0, 0, 0}));
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 3);
  EXPECT_EQ(Entry(2).position, (std::array<int, 5>{99, 100, 0, 7, 29}));
  EXPECT_EQ(Entry(2).kind, (std::array<int, 5>{7, 99, 0, 3, 1}));
  EXPECT_EQ(Entry(2).durationKind, 42);
  SaveSongNotes(app);
  EXPECT_EQ(SongRecord(2), odd);
  EXPECT_EQ(SongRecord(4), kEndRecord);
}

TEST_F(FingeringTable, ZeroBytesInNumberFieldsReadAsNothing) {
  WriteSong(" 5 " + std::string(33, '\0'));
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 1);
  EXPECT_EQ(Entry(1).position, (std::array<int, 5>{5, 0, 0, 0, 0}));
  EXPECT_EQ(Entry(1).durationKind, 0);
  SaveSongNotes(app);
  EXPECT_EQ(SongRecord(1), " 5  0  0  0  0 " + std::string(9, '\0') + " 0 0 0 0 0 0");
}

TEST_F(FingeringTable, ARecordCutShortAtTheEndIsKeptAndMadeWhole) {
  const std::string cut = Rec({8, 0, 0, 0, 0}, "#    ", "1/4 ").substr(0, 22);
  WriteSong(Records(2) + cut);
  ASSERT_TRUE(LoadSongNotes(app));
  CountFingerings(app);
  EXPECT_EQ(app.fingeringCount, 3);
  EXPECT_EQ(Entry(3).position[0], 8);
  SaveSongNotes(app);
  ASSERT_EQ(Song().size(), 4u * 36);
  EXPECT_EQ(SongRecord(3), cut + std::string(2, '\0') + " 0 0 0 0 0 0");
  EXPECT_EQ(SongRecord(4), kEndRecord);
}

// The number of the disk step at which the save below is stopped; the step
// counter. A stop ends the process at once, as a kill -9 would.
int stopAtStep = 0;
int stepsSoFar = 0;
constexpr int kStopped = 3;
void StopAtTheChosenStep() {
  if (++stepsSoFar == stopAtStep) _exit(kStopped);
}

TEST_F(FingeringTable, ASaveKilledAtAnyInstantLeavesTheOldSongOrTheNewOne) {
  const std::string oldSong = Records(1000) + kEndRecord;
  // Runs the save in a child process stopped at `step` (0: never); returns
  // whether it was stopped.
  auto saveStoppedAt = [&](int step) {
    const pid_t child = fork();
    if (child == 0) {
      stopAtStep = step;
      SetDiskStepObserver(StopAtTheChosenStep);
      LoadSongNotes(app);
      // Fingering 1 deleted: the others move up by one.
      for (int k = 1; k < 1000; ++k) Entry(k) = Entry(k + 1);
      Entry(1000).Clear();
      SaveSongNotes(app);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == kStopped;
  };
  WriteSong(oldSong);
  ASSERT_FALSE(saveStoppedAt(0));
  const std::string newSong = Song();
  ASSERT_NE(newSong, oldSong);
  ASSERT_EQ(newSong.substr(0, 36), Records(2).substr(36));

  int step = 1;
  for (; step < 5000; ++step) {
    WriteSong(oldSong);
    const bool stopped = saveStoppedAt(step);
    const std::string onDisk = Song();
    ASSERT_TRUE(onDisk == oldSong || onDisk == newSong)
        << "stopped before disk step " << step << ": a song of " << onDisk.size() / 36
        << " records, neither old nor new";
    if (!stopped) break;
  }
  EXPECT_EQ(Song(), newSong) << "a save that was not stopped";
}

TEST_F(FingeringTable, ASongOfAThousandFingeringsGoesOutInOneWrite) {
  WriteSong(Records(1000) + kEndRecord);
  ASSERT_TRUE(LoadSongNotes(app));
  Entry(1).position[0] = 5;
  stepsSoFar = 0;
  stopAtStep = 0;
  SetDiskStepObserver(StopAtTheChosenStep);
  SaveSongNotes(app);
  SetDiskStepObserver(nullptr);
  // The write, the flush of the new file, the rename, the flush of the folder.
  EXPECT_EQ(stepsSoFar, 4);
  EXPECT_EQ(SongRecord(1).substr(0, 3), " 5 ");
}

TEST_F(FingeringTable, ASaveKeepsTheSongFilesPermissionsAndReplacesALeftOverNewVersion) {
  WriteSong(Records(3));
  chmod(SongPath().c_str(), 0640);
  std::ofstream(SongPath() + ".neu") << "half a song from a crash";
  ASSERT_TRUE(LoadSongNotes(app));
  SaveSongNotes(app);
  struct stat st {};
  ASSERT_EQ(stat(SongPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Song(), Records(3) + kEndRecord);
  EXPECT_FALSE(std::filesystem::exists(SongPath() + ".neu"));
}

TEST_F(FingeringTable, ASaveThatCannotMakeItsNewFileLeavesTheOldSong) {
  WriteSong(Records(3) + kEndRecord);
  // Something that no save may remove stands where the new file goes.
  std::filesystem::create_directory(SongPath() + ".neu");
  std::ofstream(SongPath() + ".neu/keep") << "x";
  ASSERT_TRUE(LoadSongNotes(app));
  Entry(4) = Entry(1);
  int error = 0;
  try {
    SaveSongNotes(app);
  } catch (const RunTimeError& e) {
    error = e.number;
  }
  EXPECT_NE(error, 0);
  EXPECT_EQ(Song(), Records(3) + kEndRecord);
  EXPECT_TRUE(std::filesystem::exists(SongPath() + ".neu/keep"));
}

}  // namespace
}  // namespace zd::testing
