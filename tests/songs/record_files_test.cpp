// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Record files: field encoding, counting, reading past the end, whole-record
// writes, refused names and damaged files.
#include "store/record_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/errors.h"

namespace zd {
namespace {

// Each test works in a fresh directory of its own that goes away with the test. Bytes and Put go
// through plain streams instead of RecordFile, so the tests compare against what really lies on
// the disk.
class TempHome : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a writable
  // array; home keeps a copy because the array ends with the constructor.
  TempHome() {
    char pattern[] = "/tmp/ziridavi-records-XXXXXX";
    home = mkdtemp(pattern);
  }
  // remove_all deletes symbolic links themselves without following them, so the tests that plant
  // links are cleared away the same way.
  ~TempHome() override { std::filesystem::remove_all(home); }
  // A file that cannot be opened reads as an empty string, just like an empty file. Where the
  // difference matters, the test has to ask exists as well.
  std::string Bytes(const std::string& name) {
    std::ifstream in(home + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the whole content. The temporary stream is closed at the end of the statement, so the
  // bytes are in the file before the next line runs.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(home + "/" + name, std::ios::binary) << bytes;
  }
  std::string home;
};

// Turns a RunTimeError into its number so that it can be compared in one line; 0 means that
// nothing was thrown. Any other exception passes through and fails the test.
int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

TEST(Fields, TextAndNumbersAreLeftAlignedAndBlankFilled) {
  struct Case {
    std::string field;
    std::string expected;
  };
  // A number starts with a blank in the sign's place and is then treated as text: 7 gives " 7",
  // filled up to " 7 ", while 123 gives " 123", cut at width 3 to " 12".
  const Case cases[] = {
      {TextField("abc", 8), "abc     "},
      {TextField("", 8), "        "},
      {TextField("zulangername", 8), "zulanger"},
      {NumberField(0, 3), " 0 "},
      {NumberField(7, 3), " 7 "},
      {NumberField(28, 3), " 28"},
      {NumberField(3, 2), " 3"},
      {NumberField(123, 3), " 12"},  // cut at the width like any text
  };
  for (const Case& c : cases) EXPECT_EQ(c.field, c.expected);
}

TEST(Fields, NumbersReadBackIgnoringBlanksAndZeroBytes) {
  struct Case {
    std::string field;
    int value;
  };
  // Blanks are skipped even between digits, so " 2 8" is 28. One plus may come before the digits;
  // after them any other character ends the number, so "7+1" is 7. With no digit read, the value
  // is 0, and a minus is not understood: "-5" is 0.
  const Case cases[] = {
      {" 28", 28},
      {" 7 ", 7},
      {"   ", 0},
      {std::string(3, '\0'), 0},
      {"abc", 0},
      {" 1a", 1},
      {" 2 8", 28},
      {"99 ", 99},
      {"", 0},
      {"-5", 0},
      // A plus sign before the digits, as files made elsewhere may have it.
      {"+7 ", 7},
      {" +7", 7},
      {"+28", 28},
      {"++7", 0},
      {"7+1", 7},
      {"+  ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberValue(c.field), c.value) << "'" << c.field << "'";
}

// The 36 bytes are five positions of 3 characters, five signs of 1, the duration text of 4, five
// kinds of 2 and the duration kind of 2: 15 + 5 + 4 + 10 + 2. No separators stand between them, so
// a change to one width moves every field behind it.
TEST(Layouts, FingeringRecordEncodesEveryFieldAtItsOffset) {
  FingeringEntry r;
  r.position = {19, 0, 0, 0, 0};
  r.sign = {"", "", "", "", ""};
  r.durationText = "1/1";
  EXPECT_EQ(r.Encode(), " 19 0  0  0  0      1/1  0 0 0 0 0 0");

  r.position = {1, 15, 0, 0, 28};
  r.sign = {"#", " ", "", "b", ""};
  r.durationText = "1/16";
  r.kind = {2, 1, 0, 3, 0};
  r.durationKind = 5;
  const std::string bytes = r.Encode();
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytes, " 1  15 0  0  28#  b 1/16 2 1 0 3 0 5");
  const FingeringEntry back = FingeringEntry::Decode(bytes);
  EXPECT_EQ(back.position, r.position);
  EXPECT_EQ(back.kind, r.kind);
  EXPECT_EQ(back.durationKind, 5);
  EXPECT_EQ(back.durationText, "1/16");
  EXPECT_EQ(back.sign[0], "#");
  EXPECT_EQ(back.sign[2], " ");  // a natural note read back has a blank sign
}

// Decoding accepts fewer bytes than a record has. Missing bytes in a text field become zero bytes,
// not blanks, and the field keeps its full width; numbers made of zero bytes come out as 0.
TEST(Layouts, ShortOrZeroRecordsDecodeAsEmpty) {
  const FingeringEntry zero = FingeringEntry::Decode(std::string(36, '\0'));
  EXPECT_EQ(zero.position, (std::array<int, 5>{}));
  EXPECT_EQ(zero.durationKind, 0);
  const SongEntry shortEntry = SongEntry::Decode("abc");
  EXPECT_EQ(shortEntry.songName, std::string("abc") + std::string(5, '\0'));
  EXPECT_EQ(shortEntry.songText.size(), 40u);
}

// An archive record is 48 bytes, 8 of name and 40 of text. Live looks at the start of the name: a
// leading "0" makes the record count as gone whatever follows, so "0abc" is not live either.
TEST(Layouts, ArchiveSpeedAndReturnRecords) {
  EXPECT_EQ((SongEntry{"abc", ""}.Encode()), "abc" + std::string(45, ' '));
  EXPECT_FALSE((SongEntry{"0       ", ""}.Live()));
  EXPECT_FALSE((SongEntry{"0abc    ", ""}.Live()));
  EXPECT_TRUE((SongEntry{"abc     ", ""}.Live()));
  EXPECT_EQ((SpeedRecord{"1000"}.Encode()), "1000 ");
  EXPECT_EQ((ReturnRecord{"ziridavi", "X", "KORDELA"}.Encode()), "ziridaviX         KORDELA   ");
}

// Two characters of tuning and three of capo: " 4 12" splits into " 4" and " 12". Unlike
// NumberValue, this decoding keeps a minus sign and tells a field without a number (kNoNumber)
// from a real 0, so a caller can check the range of both values.
TEST(Layouts, TuningRecordHoldsTuningAndCapoAtTheirOffsets) {
  EXPECT_EQ((TuningRecord{4, 12}.Encode()), " 4 12");
  EXPECT_EQ((TuningRecord{1, 0}.Encode()), " 1 0 ");
  const TuningRecord read = TuningRecord::Decode(" 3 7 ");
  EXPECT_EQ(read.tuning, 3);
  EXPECT_EQ(read.capo, 7);
  // A field that holds no whole number is no value of any range.
  const TuningRecord zero = TuningRecord::Decode(std::string(5, '\0'));
  EXPECT_EQ(zero.tuning, kNoNumber);
  EXPECT_EQ(zero.capo, kNoNumber);
  const TuningRecord negative = TuningRecord::Decode(" 3 -2");
  EXPECT_EQ(negative.tuning, 3);
  EXPECT_EQ(negative.capo, -2);
}

// The last name needs its explicit length, since a plain literal would end at the zero byte and
// test only "a". A blank inside is acceptable at this level, although the dialog for a new song
// refuses it.
TEST(Paths, NamesThatCouldLeaveTheHomeDirectoryAreRefused) {
  for (const std::string& base : std::initializer_list<std::string>{
           "", ".", "..", "../x", "a/b", "/etc/passwd", std::string("a\0b", 3)}) {
    EXPECT_EQ(ErrorOf([&] { DataFileName(base, ".git"); }), 64) << base;
  }
  EXPECT_EQ(DataFileName("ab cd", ".git"), "ab cd.git");
}

// Records are numbered from 1. Reading past the end is no error but gives a full record of zero
// bytes, so only Count tells whether a record is there.
TEST_F(TempHome, OpeningCreatesAnEmptyFileAndReadsPastTheEndGiveZeroBytes) {
  RecordFile file = OpenArchiveFile(home, "liedarch");
  EXPECT_EQ(file.Count(), 0);
  EXPECT_EQ(file.Read(1), std::string(48, '\0'));
  file.Close();
  EXPECT_TRUE(std::filesystem::exists(home + "/liedarch.gat"));
  EXPECT_EQ(Bytes("liedarch.gat"), "");
}

TEST_F(TempHome, WritesAreWholeRecordsAndExtendByOne) {
  RecordFile file = OpenSpeedFile(home, "speed");
  file.Write(1, "250");  // short: filled up to a whole record
  EXPECT_EQ(file.Count(), 1);
  file.Write(2, "12345678");  // long: cut to the record
  EXPECT_EQ(file.Count(), 2);
  // With two records in the file only record 3 could be added; record 4 would leave a gap and
  // gives error 75.
  EXPECT_EQ(ErrorOf([&] { file.Write(4, "x"); }), 75);  // no holes
  // Rewriting the first record after the second exists shows that a write in place leaves its
  // neighbour alone.
  file.Write(1, "1000 ");
  file.Close();
  EXPECT_EQ(Bytes("speed.gat"), std::string("1000 12345", 10));
}

TEST_F(TempHome, DamagedFileCountsWholeRecordsAndKeepsItsTailUntilWritten) {
  const std::string records = std::string(48, 'a') + std::string(48, 'b');
  // 100 bytes are two whole records of 48 and 4 bytes left over. Count ignores the rest, yet
  // Read(3) still returns those 4 bytes, filled up with zero bytes.
  Put("liedarch.gat", records + "tail");
  {
    RecordFile file = OpenArchiveFile(home, "liedarch");
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Read(3), "tail" + std::string(44, '\0'));
  }
  EXPECT_EQ(Bytes("liedarch.gat"), records + "tail");  // reading changed nothing
  {
    RecordFile file = OpenArchiveFile(home, "liedarch");
    // Record 3 is Count() + 1 and so may be written. It starts where the tail starts and covers
    // it, which brings the file to exactly 144 bytes.
    file.Write(3, SongEntry{"neu", "text"}.Encode());
    EXPECT_EQ(file.Count(), 3);
  }
  EXPECT_EQ(Bytes("liedarch.gat"), records + (SongEntry{"neu", "text"}.Encode()));
}

// Opened read-only, a missing file behaves like an empty one: no records, and zero bytes on
// reading. Writing gives error 75 in every case tried here: missing file, existing record and new
// record.
TEST_F(TempHome, ReadOnlyAccessNeverCreatesOrWritesAFile) {
  {
    RecordFile missing = OpenSpeedFile(home, "speed", Access::ReadOnly);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(missing.Read(1), std::string(5, '\0'));
    EXPECT_EQ(ErrorOf([&] { missing.Write(1, "60"); }), 75);
  }
  EXPECT_FALSE(std::filesystem::exists(home + "/speed.gat"));

  Put("speed.gat", "60   ");
  {
    RecordFile file = OpenSpeedFile(home, "speed", Access::ReadOnly);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Read(1), "60   ");
    EXPECT_EQ(ErrorOf([&] { file.Write(1, "120"); }), 75);
    EXPECT_EQ(ErrorOf([&] { file.Write(2, "120"); }), 75);
  }
  EXPECT_EQ(Bytes("speed.gat"), "60   ");
  // A name the file layer refuses is refused read-only too.
  EXPECT_EQ(ErrorOf([&] { OpenSongFile(home, "../x", Access::ReadOnly); }), 64);
}

TEST_F(TempHome, AWholeFileReplacesTheOldOneOnlyWhenCommitted) {
  Put("lied.wav", "alt");
  {
    WholeFileWriter file(home, home + "/lied.wav");
    file.Append("ne");
    file.Append("u");
    EXPECT_EQ(Bytes("lied.wav"), "alt");  // not yet
    file.Commit();
  }
  EXPECT_EQ(Bytes("lied.wav"), "neu");
  {
    // Destroyed without Commit, the writer drops what was appended, and the target keeps its last
    // committed content.
    WholeFileWriter dropped(home, home + "/lied.wav");
    dropped.Append("halb");
  }
  EXPECT_EQ(Bytes("lied.wav"), "neu");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 1);  // no leftovers
  EXPECT_EQ(ErrorOf([&] { WriteWholeFile(home, home + "/fehlt/lied.wav", "x"); }), 76);
}

// A path that is missing or leads through a plain file gives 76, a directory in the file's place
// 75, and a directory without write permission 70.
TEST_F(TempHome, OperatingSystemErrorsBecomeErrorNumbers) {
  EXPECT_EQ(ErrorOf([&] { RecordFile(home + "/missing", "liedarch.gat", 48); }), 76);
  Put("plainfile", "x");
  EXPECT_EQ(ErrorOf([&] { RecordFile(home + "/plainfile", "x.gat", 48); }), 76);
  std::filesystem::create_directory(home + "/adir.git");
  EXPECT_EQ(ErrorOf([&] { OpenSongFile(home, "adir"); }), 75);
  if (geteuid() != 0) {
    // Root is never refused, so this only says something for other users.
    chmod(home.c_str(), 0500);
    EXPECT_EQ(ErrorOf([&] { OpenSongFile(home, "neu"); }), 70);
    // Write permission has to come back before the test ends, or the destructor could not empty
    // the directory. The check above is an EXPECT, so this line runs even when it fails.
    chmod(home.c_str(), 0700);
  }
}

// Each data file as its open operation opens it.
struct DataFile {
  std::string name;
  std::function<RecordFile(const std::string&)> open;
};
// Each name must be exactly the file its function opens. With a different name the link would lie
// unused beside it, the open would succeed and the expected 75 would not come.
const DataFile kDataFiles[] = {
    {"liedarch.gat", [](const std::string& h) { return OpenArchiveFile(h, "liedarch"); }},
    {"aktlied.gat", [](const std::string& h) { return OpenCurrentSongFile(h, "aktlied"); }},
    {"speed.gat", [](const std::string& h) { return OpenSpeedFile(h, "speed"); }},
    {"rueck.dat", [](const std::string& h) { return OpenReturnFile(h, "rueck"); }},
    {"lied.git", [](const std::string& h) { return OpenSongFile(h, "lied"); }},
};

TEST_F(TempHome, ALinkWhereADataFileBelongsIsRefusedAndNothingOutsideIsTouched) {
  const std::string outside = home + "/outside";
  std::filesystem::create_directory(outside);
  const std::string victim = outside + "/victim.txt";
  const std::string text = "a text file of the user's, far from the song folder\n";
  for (const DataFile& file : kDataFiles) {
    struct Target {
      const char* what;
      std::string path;
    };
    // The second target does not exist: an open that followed the link and was allowed to create
    // files would make it outside the song folder, which the check for made.gat would show.
    for (const Target& target :
         {Target{"a file outside", victim}, Target{"a name outside", outside + "/made.gat"},
          Target{"a directory", outside}}) {
      // Written anew each round, so that damage in one case is not reported again in the next.
      std::ofstream(victim, std::ios::binary) << text;
      // This removes the link of the round before, not its target; create_symlink fails if the
      // name is already taken.
      std::filesystem::remove(home + "/" + file.name);
      std::filesystem::create_symlink(target.path, home + "/" + file.name);
      EXPECT_EQ(ErrorOf([&] { file.open(home); }), 75) << file.name << " -> " << target.what;
      EXPECT_EQ(Bytes("outside/victim.txt"), text) << file.name << " -> " << target.what;
      EXPECT_FALSE(std::filesystem::exists(outside + "/made.gat"))
          << file.name << " -> " << target.what;
    }
  }
}

// The refusal concerns the data file's own name. A link higher up in the path is followed, so a
// song folder reached through one keeps working.
TEST_F(TempHome, TheHomeDirectoryItselfMayBeALink) {
  std::filesystem::create_directory(home + "/real");
  std::filesystem::create_directory_symlink(home + "/real", home + "/link");
  RecordFile file = OpenArchiveFile(home + "/link", "liedarch");
  file.Write(1, SongEntry{"lied", "text"}.Encode());
  file.Close();
  EXPECT_EQ(Bytes("real/liedarch.gat"), (SongEntry{"lied", "text"}.Encode()));
}

TEST_F(TempHome, CountsAndOffsetsHoldForFilesOfAnySize) {
  // One record, then a hole up to 2^31 - 1 records: 100 GB that take no room.
  Put("liedarch.gat", SongEntry{"eins", ""}.Encode());
  // The record written below is number 2^31, one more than a 32-bit int holds, and starts at byte
  // 103079215056. Record numbers and offsets both need 64 bits.
  const long long records = (1LL << 31) - 1;
  ASSERT_EQ(truncate((home + "/liedarch.gat").c_str(), records * 48), 0);
  RecordFile file = OpenArchiveFile(home, "liedarch");
  EXPECT_EQ(file.Count(), records);
  file.Write(records + 1, SongEntry{"neu", "text"}.Encode());
  EXPECT_EQ(file.Count(), records + 1);
  EXPECT_EQ(file.Read(records + 1), (SongEntry{"neu", "text"}.Encode()));
  EXPECT_EQ(file.Read(1), (SongEntry{"eins", ""}.Encode()));
  EXPECT_EQ(std::filesystem::file_size(home + "/liedarch.gat"),
            static_cast<std::uintmax_t>((records + 1) * 48));
}

// WriteAtOnce takes pairs of record number and bytes. Everything not named has to survive: the
// other records, the 4 bytes of tail and the file mode. The open RecordFile must also see the new
// content without being opened again.
TEST_F(TempHome, WritingAtOnceKeepsWhatWasNotChangedAndThePermissions) {
  const std::string a(48, 'a');
  const std::string b(48, 'b');
  Put("liedarch.gat", a + a + a + "tail");
  chmod((home + "/liedarch.gat").c_str(), 0604);
  // A new version left by an earlier crash, and one that is a link out.
  Put("liedarch.gat.neu", "left over from a crash");
  {
    RecordFile file = OpenArchiveFile(home, "liedarch");
    file.WriteAtOnce({{2, b}});
    EXPECT_EQ(file.Read(2), b);
    EXPECT_EQ(file.Count(), 3);
  }
  EXPECT_EQ(Bytes("liedarch.gat"), a + b + a + "tail");
  struct stat st {};
  ASSERT_EQ(stat((home + "/liedarch.gat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_FALSE(std::filesystem::exists(home + "/liedarch.gat.neu"));

  Put("victim", "not yours");
  std::filesystem::create_symlink(home + "/victim", home + "/liedarch.gat.neu");
  {
    RecordFile file = OpenArchiveFile(home, "liedarch");
    // The cut-off record at the end and one more after it.
    file.WriteAtOnce({{4, b}, {5, a}});
    EXPECT_EQ(file.Count(), 5);
    EXPECT_EQ(ErrorOf([&] { file.WriteAtOnce({{7, a}}); }), 75);  // no holes
  }
  EXPECT_EQ(Bytes("liedarch.gat"), a + b + a + b + a);
  // Writing the new version through the planted link would have changed this file.
  EXPECT_EQ(Bytes("victim"), "not yours");
}

TEST_F(TempHome, WritingAtOnceKeepsTheHolesOfASparseFile) {
  Put("lied.git", std::string(36, '1'));
  // 480 MiB is not a multiple of 36: it holds 13981013 whole records and 12 bytes more. The last
  // whole record lies in the hole and must read as zero bytes.
  const long long size = 480LL << 20;
  ASSERT_EQ(truncate((home + "/lied.git").c_str(), size), 0);
  {
    RecordFile file = OpenSongFile(home, "lied");
    file.WriteAtOnce({{1, std::string(36, '2')}});
  }
  struct stat st {};
  ASSERT_EQ(stat((home + "/lied.git").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, size);
  // st_blocks counts units of 512 bytes, so this is the room really taken. A plain copy of the
  // file would fill the hole and take the full 480 MiB.
  EXPECT_LT(st.st_blocks * 512, 1LL << 20) << "the holes were written out";
  RecordFile file = OpenSongFile(home, "lied");
  EXPECT_EQ(file.Read(1), std::string(36, '2'));
  EXPECT_EQ(file.Read(file.Count()), std::string(36, '\0'));
}

// What a file system that cannot hold owners or modes answers: the save
// goes on without them. Any other failure of the step still stops it and
// leaves the old file.
int refusedStepErrno = 0;
MetadataStep refusedStep = MetadataStep::Mode;

TEST_F(TempHome, ASaveSucceedsWhereTheFileSystemCannotCarryTheModeOver) {
  struct Case {
    MetadataStep step;
    int err;
    bool saved;
  };
  const Case cases[] = {
      {MetadataStep::Mode, ENOSYS, true},     {MetadataStep::Mode, EPERM, true},
      {MetadataStep::Mode, EOPNOTSUPP, true}, {MetadataStep::Owner, ENOSYS, true},
      {MetadataStep::Owner, EPERM, true},     {MetadataStep::Owner, EOPNOTSUPP, true},
      {MetadataStep::Mode, EIO, false},
  };
  // The hook is asked at each step and answers with an errno, or 0 to let the step go ahead. It
  // captures nothing and reads the two variables above, which the loop sets before each save.
  SetMetadataStepRefusal(
      [](MetadataStep step) { return step == refusedStep ? refusedStepErrno : 0; });
  for (const Case& c : cases) {
    refusedStep = c.step;
    refusedStepErrno = c.err;
    const std::string what =
        std::string(c.step == MetadataStep::Mode ? "mode " : "owner ") + std::strerror(c.err);
    const std::string a(36, 'a');
    const std::string b(36, 'b');
    Put("lied.git", a + a);
    {
      RecordFile file = OpenSongFile(home, "lied");
      // One record is replaced and one added, so a save that stopped halfway would show in the
      // content or in the length.
      const int error = ErrorOf([&] { file.WriteAtOnce({{2, b}, {3, b}}); });
      EXPECT_EQ(error, c.saved ? 0 : 57) << what;
    }
    EXPECT_EQ(Bytes("lied.git"), c.saved ? a + b + b : a + a) << what;
    EXPECT_FALSE(std::filesystem::exists(home + "/lied.git.neu")) << what;

    // The whole-file writer, over an export and over a data file of its own.
    Put("lied.mid", "alt");
    Put("drucker.gat", "alt");
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(home, home + "/lied.mid", "neu"); }), c.saved ? 0 : 57)
        << what;
    EXPECT_EQ(
        ErrorOf([&] { WriteWholeFile(home, home + "/drucker.gat", "neu", WholeFile::DataFile); }),
        c.saved ? 0 : 57)
        << what;
    EXPECT_EQ(Bytes("lied.mid"), c.saved ? "neu" : "alt") << what;
    EXPECT_EQ(Bytes("drucker.gat"), c.saved ? "neu" : "alt") << what;
    // The three entries are lied.git, lied.mid and drucker.gat. A fourth would be a temporary file
    // left behind, which must not happen after a failed save either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 3) << what;
  }
  // The hook outlives the test, so it has to be taken out again, or later saves in the same
  // process would still meet the last refusal.
  SetMetadataStepRefusal(nullptr);
}

int diskSteps = 0;

TEST_F(TempHome, ASingleRecordIsFlushedToTheDiskBeforeTheWriteReturns) {
  RecordFile file = OpenArchiveFile(home, "liedarch");
  // Set only after the file is open, and the counter is cleared before each write, so that the
  // numbers below belong to the single write alone.
  SetDiskStepObserver([] { ++diskSteps; });
  diskSteps = 0;
  file.Write(1, SongEntry{"neu", "text"}.Encode());  // a new record
  EXPECT_EQ(diskSteps, 2) << "the write and its flush";
  diskSteps = 0;
  file.Write(1, SongEntry{"0", ""}.Encode());  // in place
  EXPECT_EQ(diskSteps, 2) << "the write and its flush";
  SetDiskStepObserver(nullptr);
}

}  // namespace
}  // namespace zd
