// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions file: its statements read and written, the bad lines
// reported by number and kept, the renumbering, and its pairing with the
// song file on disk: a song edited behind the program's back, a save over
// an unmatched file, a crash at any step of a save.
#include "store/additions_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/additions.h"
#include "store/fingering_table.h"
#include "store/record_files.h"
#include "store/sha256.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// The digest ties an additions file to its song: the "lied" line holds the SHA-256 of the song
// file's bytes in lower-case hex. If the result changed, in its letter case too, additions files
// already on disk would no longer match their songs. The empty input is covered as well as a short
// one.
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Well formed, but the digest of no song used here. ParseAdditions sees nothing but the text, so
// it can check the form alone; the comparison with the song file comes with LoadSongNotes.
const std::string kHash(64, 'a');

TEST(AdditionsText, EveryFixedStatementIsRead) {
  const ParsedAdditions parsed = ParseAdditions(
      "ziridavi-zusatz 1\n"
      "lied " +
      kHash +
      "\n"
      "takt 3/4\n"
      "vorzeichen 1#\n"
      "auftakt 1/4+1/8\n"
      "griff 5 punktiert\n"
      "griff 6 triole\n"
      "griff 7 bindung\n"
      "griff 7 pause 1/8\n"
      "griff 8 pause 1/4 1/8.\n"
      "griff 0 pause 1/4\n"
      "griff 9 saiten 5 4 3 0 0\n");
  // The message is evaluated on failure only, so front() is not called on an empty list.
  EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front().reason;
  EXPECT_TRUE(parsed.headerSeen);
  const SongAdditions& a = parsed.additions;
  EXPECT_EQ(a.song, kHash);
  EXPECT_EQ(a.metre, (Metre{3, 4}));
  // Sharps count upwards from 0 and flats downwards: "1#" gives 1, and "3b" in the next test gives
  // -3.
  EXPECT_EQ(a.keyFifths, 1);
  EXPECT_EQ(a.upbeat, (std::vector<WrittenLength>{{4, false}, {8, false}}));
  EXPECT_TRUE(a.Of(5).dotted);
  EXPECT_FALSE(a.Of(5).triplet);
  EXPECT_TRUE(a.Of(6).triplet);
  EXPECT_TRUE(a.Of(7).tie);
  EXPECT_EQ(a.Of(7).restsAfter, (std::vector<WrittenLength>{{8, false}}));
  // A length is the number under the stroke and whether a dot follows: "1/4 1/8." becomes {4,
  // false}, {8, true}. The numerator is not kept.
  EXPECT_EQ(a.Of(8).restsAfter, (std::vector<WrittenLength>{{4, false}, {8, true}}));
  EXPECT_EQ(a.Of(0).restsAfter, (std::vector<WrittenLength>{{4, false}}));
  EXPECT_EQ(a.Of(9).strings, (std::array<int, 5>{5, 4, 3, 0, 0}));
  EXPECT_EQ(a.Of(9).lines.strings, 12);
  EXPECT_EQ(a.Of(5).lines.dotted, 6);
  // Of() can be asked about a fingering that has no statements and answers with an empty one.
  EXPECT_TRUE(a.Of(10).Empty());
  EXPECT_TRUE(a.keptLines.empty());
}

TEST(AdditionsText, FlatsBlanksCarriageReturnsAndAnyOrder) {
  // The header comes last and without a line end, after the statements it belongs to. Nothing may
  // therefore depend on having seen it first, or on a final newline.
  const ParsedAdditions parsed =
      ParseAdditions("griff 2 punktiert\r\n\n   takt   6/8 \r\nvorzeichen 3b\nlied " + kHash +
                     "\nziridavi-zusatz 1");
  EXPECT_TRUE(parsed.problems.empty());
  EXPECT_EQ(parsed.additions.metre, (Metre{6, 8}));
  EXPECT_EQ(parsed.additions.keyFifths, -3);
  EXPECT_TRUE(parsed.additions.Of(2).dotted);
}

TEST(AdditionsText, WrittenInAFixedOrderAndReadBackTheSame) {
  SongAdditions a;
  a.song = kHash;
  a.metre = {6, 8};
  a.keyFifths = -2;
  a.upbeat = {{8, true}};
  a.fingerings[0].restsAfter = {{2, false}};
  a.fingerings[3].dotted = true;
  a.fingerings[3].tie = true;
  // Zeros are places without a string. Those at the end are dropped in the text, but the one in
  // front has to stay, as it keeps the 2 in second place: {0, 2, 0, 0, 0} is written "0 2".
  a.fingerings[4].strings = {0, 2, 0, 0, 0};
  a.fingerings[12].triplet = true;
  a.fingerings[12].restsAfter = {{16, false}, {4, true}};
  // A line the parser could not use. It is written after the statements, wherever it stood when it
  // was read.
  a.keptLines = {"farbe rot"};
  const std::string text = FormatAdditions(a);
  EXPECT_EQ(text,
            "ziridavi-zusatz 1\n"
            "lied " +
                kHash +
                "\n"
                "takt 6/8\n"
                "vorzeichen 2b\n"
                "auftakt 1/8.\n"
                "griff 0 pause 1/2\n"
                "griff 3 punktiert\n"
                "griff 3 bindung\n"
                "griff 4 saiten 0 2\n"
                "griff 12 triole\n"
                "griff 12 pause 1/16 1/4.\n"
                "farbe rot\n");
  const ParsedAdditions back = ParseAdditions(text);
  // The kept line is reported again, as every time the file is read.
  ASSERT_EQ(back.problems.size(), 1u);
  // The twelfth line of the text above: the header, the song, three statements for the whole song,
  // six for fingerings, then the kept line.
  EXPECT_EQ(back.problems[0].line, 12);
  // The additions read back know their line numbers while those built by hand have none, so the
  // comparison has to leave them out. The song's digest is checked separately below.
  EXPECT_TRUE(back.additions.SameMusic(a));
  EXPECT_EQ(back.additions.song, kHash);
  EXPECT_EQ(FormatAdditions(back.additions), text);
}

TEST(AdditionsText, DefaultsAreNotWrittenAndSayNothing) {
  SongAdditions a;
  EXPECT_TRUE(a.Empty());
  // The subscript creates an entry, so Empty() must look into the entries and not just count them.
  // FormatAdditions likewise writes no "griff" line for it.
  a.fingerings[3];  // looked at, nothing set
  EXPECT_TRUE(a.Empty());
  a.song = kHash;
  EXPECT_EQ(FormatAdditions(a), "ziridavi-zusatz 1\nlied " + kHash + "\n");
  a.keyFifths = 1;
  EXPECT_FALSE(a.Empty());
}

// Each bad line is reported once with its number, is not taken, and is kept
// as it stands on the next save.
TEST(AdditionsText, BadLinesAreReportedByNumberAndKeptAsTheyStand) {
  const std::string bad[] = {
      "tempo 120",                     // unknown word
      "griff 5 staccato",              // unknown statement of a fingering
      "takt 0/4",                      // beats out of range
      "takt 17/4",                     //
      "takt 3/5",                      // no such beat unit
      "takt 3/64",                     //
      "takt drei",                     //
      "vorzeichen 8#",                 // more than seven
      "vorzeichen 2x",                 //
      "vorzeichen -1",                 //
      "auftakt 1/3",                   // no such value
      "auftakt 1/4+",                  //
      "griff 1001 punktiert",          // fingering out of range
      "griff -1 punktiert",            //
      "griff x punktiert",             //
      "griff 0 punktiert",             // only a rest before the first
      "griff 5 punktiert ja",          // too many words
      "griff 5 pause",                 // a rest without length
      "griff 5 pause 1/5",             //
      "griff 5 pause 1/32.",           // would need a 64th
      "griff 5 saiten 7",              // no seventh string
      "griff 5 saiten 1 2 3 4 5 6",    // six notes
      "griff 5 saiten",                //
      "lied 1234",                     // not a SHA-256
      "lied " + std::string(64, 'A'),  // capitals
      "ziridavi-zusatz 2",             // a later version of the file
      "griff",                         //
  };
  // The bad line stands third, behind a good header and a good song line, so a single problem with
  // number 3 must come from it.
  for (const std::string& line : bad) {
    const std::string text = "ziridavi-zusatz 1\nlied " + kHash + "\n" + line + "\n";
    const ParsedAdditions parsed = ParseAdditions(text);
    ASSERT_EQ(parsed.problems.size(), 1u) << line;
    EXPECT_EQ(parsed.problems[0].line, 3) << line;
    EXPECT_FALSE(parsed.problems[0].reason.empty()) << line;
    EXPECT_EQ(parsed.additions.metre, Metre{}) << line;
    EXPECT_EQ(parsed.additions.keyFifths, 0) << line;
    EXPECT_TRUE(parsed.additions.upbeat.empty()) << line;
    // A refused statement must not leave an empty entry behind: "griff 5 staccato" names a valid
    // fingering, yet the map stays empty.
    EXPECT_TRUE(parsed.additions.fingerings.empty()) << line;
    EXPECT_EQ(parsed.additions.song, kHash) << line;
    // Byte for byte the same text: the bad line is already last, where kept lines are written, and
    // the untouched defaults add nothing.
    EXPECT_EQ(FormatAdditions(parsed.additions), text) << line;
  }
}

// What counts as given twice is the same kind of statement for the same fingering, so "punktiert"
// between the two rests is taken. The text has neither header nor song line, and the single
// problem shows that their absence is not reported as one.
TEST(AdditionsText, AStatementGivenTwiceKeepsTheFirstAndReportsTheSecond) {
  const ParsedAdditions parsed =
      ParseAdditions("griff 4 pause 1/4\ngriff 4 punktiert\ngriff 4 pause 1/2\n");
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 3);
  EXPECT_EQ(parsed.additions.Of(4).restsAfter, (std::vector<WrittenLength>{{4, false}}));
  EXPECT_TRUE(parsed.additions.Of(4).dotted);
}

TEST(AdditionsText, DeletingAndInsertingAFingeringRenumbersTheOthers) {
  SongAdditions a;
  a.fingerings[0].restsAfter = {{4, false}};
  a.fingerings[2].dotted = true;
  a.fingerings[3].tie = true;
  a.fingerings[5].strings = {6, 0, 0, 0, 0};
  // Works on a copy, since the insertion below starts from the same numbers 0, 2, 3 and 5.
  // Removing 3 drops its entry and moves 5 down to 4; 0 and 2 lie below it and stay.
  SongAdditions removed = a;
  RemoveFingeringAdditions(removed, 3);
  EXPECT_EQ(removed.fingerings.size(), 3u);
  EXPECT_FALSE(removed.Of(0).restsAfter.empty()) << "the rest before the first stays";
  EXPECT_TRUE(removed.Of(2).dotted);
  EXPECT_FALSE(removed.Of(3).tie) << "fingering 3's statements go with it";
  EXPECT_EQ(removed.Of(4).strings[0], 6);
  EXPECT_TRUE(removed.Of(5).Empty());

  SongAdditions inserted = a;
  // The new fingering takes number 3 itself, so the old 3 moves to 4 and 5 to 6, while 2 stays.
  InsertFingeringAdditions(inserted, 3);
  EXPECT_TRUE(inserted.Of(2).dotted);
  EXPECT_TRUE(inserted.Of(3).Empty()) << "the new fingering has none";
  EXPECT_TRUE(inserted.Of(4).tie);
  EXPECT_EQ(inserted.Of(6).strings[0], 6);
  // Inserting before the first fingering moves 2 to 3 but leaves 0 alone: that entry is the rest
  // before the music and not a fingering to renumber.
  InsertFingeringAdditions(inserted, 1);
  EXPECT_FALSE(inserted.Of(0).restsAfter.empty());
  EXPECT_TRUE(inserted.Of(3).dotted);
}

// --- on disk ------------------------------------------------------------

class AdditionsOnDisk : public ::testing::Test {
 protected:
  AdditionsOnDisk() {
    // An array and not a pointer to the literal, because mkdtemp writes the name it chose over the
    // X's.
    char pattern[] = "/tmp/ziridavi-additions-XXXXXX";
    home = mkdtemp(pattern);
  }
  ~AdditionsOnDisk() override {
    // The observer is set through a free function and would outlast the fixture, so it is taken
    // back before the directory goes.
    SetDiskStepObserver(nullptr);
    fs::remove_all(home);
  }
  // A missing file reads as an empty string, the same as an empty file. Where the difference
  // matters, ask There().
  std::string Bytes(const std::string& name) const {
    std::ifstream in(home + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary and closes at the end of the statement, so the bytes can be read
    // by whatever comes next.
    std::ofstream(home + "/" + name, std::ios::binary) << bytes;
  }
  bool There(const std::string& name) const { return fs::exists(home + "/" + name); }
  // A fingering record: one note on `position`, a quarter.
  static std::string Record(int position) {
    FingeringEntry entry;
    entry.position[0] = position;
    entry.sign[0] = " ";
    entry.kind[0] = 1;
    entry.durationText = "1/4";
    entry.durationKind = 3;
    return entry.Encode();
  }
  // An entry with nothing set. The songs built here end with one, after their fingerings.
  static std::string EndRecord() { return FingeringEntry{}.Encode(); }
  // Builds a matching file when given the bytes of the song on disk, and an unmatched one when
  // given other bytes, such as a lone Record(9).
  std::string Additions(const std::string& songBytes, const std::string& body) const {
    return "ziridavi-zusatz 1\nlied " + Sha256Hex(songBytes) + "\n" + body;
  }
  std::string home;
  std::string songName = "lied";
};

TEST_F(AdditionsOnDisk, AMatchingFileIsUsedWithItsBadLinesReported) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  Put("lied.git", song);
  Put("lied.zus", Additions(song, "takt 3/4\ngriff 1 punktiert\nwetter heiter\n"));
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory, Access::ReadOnly));
  EXPECT_EQ(memory.additionsState, AdditionsState::kMatched);
  EXPECT_EQ(memory.additions.metre, (Metre{3, 4}));
  EXPECT_TRUE(memory.additions.Of(1).dotted);
  ASSERT_EQ(memory.additionsProblems.size(), 1u);
  EXPECT_EQ(memory.additionsProblems[0].line, 5);
}

TEST_F(AdditionsOnDisk, ASongEditedBehindTheProgramsBackLeavesItsAdditionsUnused) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  const std::string edited = Record(5) + Record(7) + EndRecord();
  const std::string zus = Additions(song, "takt 3/4\n");
  struct Case {
    const char* what;
    std::string onDisk;
    std::string additions;
  };
  // The digest covers the whole file: one byte after the end record breaks the match although the
  // fingerings are the same. A missing or malformed song line counts as a mismatch too, not as a
  // file without additions.
  const Case cases[] = {
      {"another record", edited, zus},
      {"one byte more", song + "x", zus},
      {"no lied line", song, "ziridavi-zusatz 1\ntakt 3/4\n"},
      {"a lied line of nothing", song, "ziridavi-zusatz 1\nlied 12\ntakt 3/4\n"},
  };
  for (const Case& c : cases) {
    Put("lied.git", c.onDisk);
    Put("lied.zus", c.additions);
    SongInMemory memory(home, songName);
    ASSERT_TRUE(LoadSongNotes(memory, Access::ReadOnly));
    EXPECT_EQ(memory.additionsState, AdditionsState::kUnmatched) << c.what;
    EXPECT_EQ(memory.additions.metre, Metre{}) << c.what << ": not used";
    // Problems in a file that is not used are not reported, not even the malformed song line of
    // the last case.
    EXPECT_TRUE(memory.additionsProblems.empty()) << c.what;
  }
}

TEST_F(AdditionsOnDisk, ASaveOverAnUnmatchedFileKeepsItAsideAndTheSongAsWritten) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  const std::string zus = Additions(Record(9), "takt 3/4\n");
  Put("lied.git", song);
  Put("lied.zus", zus);
  // Takes the first name for the copy set aside, so the unmatched file must go to "lied.zus.alt2"
  // and may not overwrite the older copy.
  Put("lied.zus.alt", "an older one");
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory));
  SaveSongNotes(memory);
  EXPECT_EQ(Bytes("lied.git"), song);
  EXPECT_FALSE(There("lied.zus")) << "nothing of it was used, so nothing is written anew";
  EXPECT_EQ(Bytes("lied.zus.alt"), "an older one");
  EXPECT_EQ(Bytes("lied.zus.alt2"), zus);
  // A second save finds nothing more to keep.
  SaveSongNotes(memory);
  EXPECT_FALSE(There("lied.zus.alt3"));
}

TEST_F(AdditionsOnDisk, ASongWithoutAdditionsIsSavedAsBeforeAndGetsNone) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  Put("lied.git", song);
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory));
  EXPECT_EQ(memory.additionsState, AdditionsState::kNone);
  SaveSongNotes(memory);
  EXPECT_EQ(Bytes("lied.git"), song);
  EXPECT_FALSE(There("lied.zus"));
  // The song is the one entry in the directory, so the save left neither a temporary file nor a
  // copy behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
}

TEST_F(AdditionsOnDisk, TheMainProgramsSaveRewritesTheFileForTheNewSongBytes) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  Put("lied.git", song);
  Put("lied.zus", Additions(song, "griff 2 bindung\nfarbe rot\n"));
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory));
  // The table is used from index 1, as fingerings are numbered, so with two records loaded the
  // next one goes to index 3.
  memory.fingeringTable[3].position[0] = 8;  // a third fingering
  memory.fingeringTable[3].durationText = "1/4";
  SaveSongNotes(memory);
  const std::string saved = Bytes("lied.git");
  EXPECT_NE(saved, song);
  // The body is unchanged, kept line included, but the digest is that of the song as just saved.
  // With the old digest the pair would read as unmatched at the next load.
  EXPECT_EQ(Bytes("lied.zus"), Additions(saved, "griff 2 bindung\nfarbe rot\n"));
  SongInMemory again(home, songName);
  ASSERT_TRUE(LoadSongNotes(again));
  EXPECT_EQ(again.additionsState, AdditionsState::kMatched);
  EXPECT_TRUE(again.additions.Of(2).tie);
}

TEST_F(AdditionsOnDisk, NewAdditionsOfASongWithoutAFileAreWrittenWithTheSong) {
  const std::string song = Record(5) + EndRecord();
  Put("lied.git", song);
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory));
  memory.additions.keyFifths = 2;
  SaveAdditions(memory);
  EXPECT_EQ(Bytes("lied.git"), song);
  EXPECT_EQ(Bytes("lied.zus"), Additions(song, "vorzeichen 2#\n"));
}

TEST_F(AdditionsOnDisk, TheFileIsNamedInUtf8AsTheSongFile) {
  // Two literals, because a hex escape takes every hex digit that follows: written in one, the "e"
  // would become part of \xe1.
  const std::string name =
      "gr\x81\xe1"
      "e";  // "grüße" in code page 437
  EXPECT_EQ(AdditionsFileName(name), "grüße.zus");
  const std::string song = Record(3) + EndRecord();
  Put("grüße.git", song);
  Put("grüße.zus", Additions(song, "takt 2/4\n"));
  SongInMemory memory(home, name);
  ASSERT_TRUE(LoadSongNotes(memory, Access::ReadOnly));
  EXPECT_EQ(memory.additionsState, AdditionsState::kMatched);
  EXPECT_EQ(memory.additions.metre, (Metre{2, 4}));
}

TEST_F(AdditionsOnDisk, ALinkInTheFilesPlaceCountsAsNoFile) {
  const std::string song = Record(3) + EndRecord();
  Put("lied.git", song);
  Put("echt.txt", Additions(song, "takt 2/4\n"));
  // The target would match the song if it were read, so kNone can only come from the link itself
  // being passed over.
  fs::create_symlink(home + "/echt.txt", home + "/lied.zus");
  SongInMemory memory(home, songName);
  ASSERT_TRUE(LoadSongNotes(memory, Access::ReadOnly));
  EXPECT_EQ(memory.additionsState, AdditionsState::kNone);
}

// The number of the disk step at which the save below is stopped, as a
// kill -9 would stop it.
int stopAtStep = 0;
// Global because the observer takes no arguments. The count goes up only in the forked child,
// whose memory is its own, so every child starts from 0 again.
int stepsSoFar = 0;
constexpr int kStopped = 3;
void StopAtTheChosenStep() {
  // _exit runs no destructors and flushes no streams, so the disk stays as the last finished step
  // left it. The count is raised before the comparison, so step 0 is never reached and means a
  // save that runs to its end.
  if (++stepsSoFar == stopAtStep) _exit(kStopped);
}

// Stopped before each disk step of a save that changes both files (the
// song gets a fingering, the additions a tie), or of one over an unmatched
// file: what the disk holds is the old pair, the new pair, or a pair that
// reads as unmatched with the user's additions still on the disk.
TEST_F(AdditionsOnDisk, ASaveStoppedAtAnyStepNeverPairsTheFilesWrongly) {
  const std::string song = Record(5) + Record(6) + EndRecord();
  const std::string matched = Additions(song, "griff 1 punktiert\n");
  const std::string unmatched = Additions(Record(1), "griff 1 punktiert\n");
  // Saving over the matched file rewrites it, saving over the unmatched one sets it aside first.
  // The two take different steps on the disk, so both are stopped throughout.
  for (const std::string& oldZus : {matched, unmatched}) {
    auto saveStoppedAt = [&](int step) {
      const pid_t child = fork();
      if (child == 0) {
        stopAtStep = step;
        SetDiskStepObserver(StopAtTheChosenStep);
        SongInMemory memory(home, songName);
        LoadSongNotes(memory);
        memory.fingeringTable[3] = memory.fingeringTable[1];
        memory.additions.fingerings[2].tie = true;
        SaveSongNotes(memory);
        // Leaves the child here; returning would let it run on through the rest of the test beside
        // its parent.
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status));
      // Exit code 3 is the observer's, 0 that of a finished save.
      return WEXITSTATUS(status) == kStopped;
    };
    auto reset = [&] {
      for (const auto& entry : fs::directory_iterator(home)) fs::remove_all(entry.path());
      Put("lied.git", song);
      Put("lied.zus", oldZus);
    };
    reset();
    // An undisturbed save first, to learn what the new pair looks like. The stopped saves are
    // measured against these bytes.
    ASSERT_FALSE(saveStoppedAt(0));
    const std::string newSong = Bytes("lied.git");
    const std::string newZus = Bytes("lied.zus");
    ASSERT_NE(newSong, song);
    int step = 1;
    // Goes on until a save finishes before reaching the chosen step: with n steps the loop ends at
    // n + 1. The limit of 100 keeps it from running forever.
    for (; step < 100; ++step) {
      reset();
      const bool stopped = saveStoppedAt(step);
      const std::string git = Bytes("lied.git");
      // The song file must change over as a whole; a half-written one would be neither of the two.
      ASSERT_TRUE(git == song || git == newSong) << "step " << step;
      SongInMemory memory(home, songName);
      ASSERT_TRUE(LoadSongNotes(memory, Access::ReadOnly));
      const bool oldPair = git == song && Bytes("lied.zus") == oldZus;
      const bool newPair = git == newSong && Bytes("lied.zus") == newZus;
      // One file is already new or has been moved while the other is still old. The digest must
      // then give the mismatch away, or old additions would be applied to new fingerings.
      if (!oldPair && !newPair) {
        EXPECT_NE(memory.additionsState, AdditionsState::kMatched)
            << "step " << step << ": a mixed pair must read as unmatched";
        // The user's additions are still there, under one name or the other.
        EXPECT_TRUE(Bytes("lied.zus") == oldZus || Bytes("lied.zus.alt") == oldZus ||
                    Bytes("lied.zus") == newZus)
            << "step " << step;
      }
      if (!stopped) break;
    }
    // The loop ends one past the last step, so this asks for at least four.
    EXPECT_GT(step, 4) << "the save has steps to stop at";
    EXPECT_LT(step, 100);
    reset();
  }
}

}  // namespace
}  // namespace zd
