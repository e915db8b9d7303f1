// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The files of the home directory under attack: links that point out of it,
// a removal killed half-way, archives of absurd length, a second instance.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "songs/songs_scenario.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

// Puts prepared files, links or a lock in the program's way, queues keystrokes, calls Run and then
// checks the screen, the exit code and the bytes left on disk. The fixture adds a directory
// outside the home folder, so a write that follows a link shows up there. Files and keys must be
// in place before Run, and a test that starts the program again first replaces the machine.
class FileSafety : public SongsScenario {
 public:
  using SongsScenario::OpenBrowser;

 protected:
  FileSafety() {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable string
    // that lives until the result is copied.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ziridavi-outside-XXXXXX").string();
    outside = mkdtemp(pattern.data());
  }
  ~FileSafety() override { std::filesystem::remove_all(outside); }

  void Link(const std::string& name, const std::string& target) const {
    std::filesystem::create_symlink(target, Path(name));
  }
  std::string Outside(const std::string& name) const { return outside + "/" + name; }
  std::string ReadOutside(const std::string& name) const {
    std::ifstream in(Outside(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The code must come with its blanks, four characters wide as in " 75 ", since 21 cells are
  // compared and the label fills 17.
  void ExpectErrorBox(const std::string& code) const {
    EXPECT_EQ(Text(11, 11, 23), "  Fehler aufgetreten ! ");
    EXPECT_EQ(Text(13, 11, 21), "   Fehlercode :  " + code);
  }
  // Record k of a file, read where it lies (the file may be huge).
  std::string RecordAt(const std::string& name, long long k, int length) const {
    std::string record(static_cast<std::size_t>(length), '\0');
    const int fd = open(Path(name).c_str(), O_RDONLY);
    // Records count from 1, so record 2 of length 48 starts at byte 48; a short read fails the
    // expectation.
    EXPECT_EQ(pread(fd, record.data(), record.size(), (k - 1) * length), length);
    close(fd);
    return record;
  }
  long long BytesOnDisk(const std::string& name) const {
    struct stat st {};
    stat(Path(name).c_str(), &st);
    // st_blocks counts units of 512 bytes and leaves out holes, so a sparse file gives far less
    // here than its file size.
    return static_cast<long long>(st.st_blocks) * 512;
  }

  std::string outside;
  const std::string userText = "the user's own notes, outside the song folder\n";
};

TEST_F(FileSafety, LeavingTheEditorNeverWritesThroughALink) {
  std::ofstream(Outside("notes.txt"), std::ios::binary) << userText;
  // This entry makes "lied" the current song, so Alt-E opens lied.git, which is the link.
  WriteFile("aktlied.gat", Entry("lied", ""));
  Link("lied.git", Outside("notes.txt"));
  Keys(keys::AltKey('e'), keys::kEsc);
  EXPECT_TRUE(Run());
  ExpectErrorBox(" 75 ");
  EXPECT_EQ(ReadOutside("notes.txt"), userText);
}

TEST_F(FileSafety, ANewSongNeverCreatesAFileThroughADanglingLink) {
  // The target does not exist yet, so an open that creates files and follows links would make it
  // outside.
  Link("neu2.git", Outside("made.git"));
  OpenNewSong();
  Type("neu2");
  Key(keys::kF8);
  Key(keys::kEsc);  // the additional text is never given
  EXPECT_TRUE(Run());
  ExpectErrorBox(" 75 ");
  EXPECT_FALSE(std::filesystem::exists(Outside("made.git")));
}

TEST_F(FileSafety, TheProgramsOwnFilesAreNeverReadOrWrittenThroughLinks) {
  struct Case {
    const char* file;
    std::function<void(FileSafety&)> keys;
  };
  const Case cases[] = {
      {"aktlied.gat", [](FileSafety&) {}},  // read at the start
      {"liedarch.gat", [](FileSafety& t) { t.OpenBrowser(); }},
      {"speed.gat", [](FileSafety& t) { t.Keys(keys::AltKey('n'), keys::CharKey('s')); }},
      {"rueck.dat", [](FileSafety& t) { t.Keys(keys::AltKey('n'), keys::kEnter); }},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    std::ofstream(Outside("notes.txt"), std::ios::binary) << userText;
    // Takes away the previous case's link, not its target; create_symlink would throw if the name
    // were still in use.
    for (const char* name : {"aktlied.gat", "liedarch.gat", "speed.gat", "rueck.dat"}) {
      std::filesystem::remove(Path(name));
    }
    Link(c.file, Outside("notes.txt"));
    c.keys(*this);
    EXPECT_TRUE(Run()) << c.file;
    ExpectErrorBox(" 75 ");
    EXPECT_EQ(ReadOutside("notes.txt"), userText) << c.file;
  }
}

TEST_F(FileSafety, ARemovalKilledAtAnyInstantRemovesAllOrNothing) {
  const std::string before =
      Entry("lied", "eins") + Entry("x", "") + Entry("lied", "zwei") + Entry("lied", "drei");
  // Removal goes by name: the three "lied" entries are overwritten in place and "x" keeps its
  // position.
  const std::string after = Removed() + Entry("x", "") + Removed() + Removed();
  // Static, because the observer lambda captures nothing. Only the child counts up its copy of
  // steps, so the next fork starts from 0 again.
  static int stopAt = 0;
  static int steps = 0;
  // Each round lets the child get one disk step further. If a run had five steps, children 1 to 5
  // would exit with 3 and child 6 with 0, which ends the loop.
  for (int step = 1;; ++step) {
    ASSERT_LT(step, 100);
    WriteFile("liedarch.gat", before);
    const pid_t child = fork();
    if (child == 0) {
      stopAt = step;
      SetDiskStepObserver([] {
        if (++steps == stopAt) _exit(3);
      });
      OpenBrowser();
      Keys(keys::kEnter, keys::kF8);
      Run();
      // _exit skips destructors, so the child cannot delete the directories the parent still
      // needs.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string archive = ReadFile("liedarch.gat");
    ASSERT_TRUE(archive == before || archive == after) << "stopped before disk step " << step;
    if (WEXITSTATUS(status) != 3) {
      EXPECT_EQ(archive, after);
      break;
    }
  }
}

TEST_F(FileSafety, AnArchiveOfTwoBillionRecordsTakesOneMore) {
  WriteFile("liedarch.gat", Entry("eins", ""));
  // The added song becomes record 2,147,483,648, one more than a signed 32-bit number can hold.
  // truncate extends the file with a hole, so its 103 GB take up hardly any disk.
  const long long records = (1LL << 31) - 1;
  ASSERT_EQ(truncate(Path("liedarch.gat").c_str(), records * 48), 0);
  AddSong("neu", "Neues");
  Keys(keys::kEsc, keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(Path("liedarch.gat")),
            static_cast<std::uintmax_t>((records + 1) * 48));
  EXPECT_EQ(RecordAt("liedarch.gat", records + 1, 48), Entry("neu", "Neues"));
}

TEST_F(FileSafety, ARemovalInAHugeSparseArchiveStaysWithinThePassAndItsHoles) {
  // One entry, then 480 MB of holes: ten million entries of zero bytes,
  // which all share one name.
  WriteFile("liedarch.gat", Entry("lied", "eins"));
  // 503,316,480 bytes are exactly 10,485,760 records of 48 bytes, so no partial record is left at
  // the end.
  const long long size = 480LL << 20;
  ASSERT_EQ(truncate(Path("liedarch.gat").c_str(), size), 0);
  OpenBrowser();
  Keys(keys::kDown, keys::kEnter, keys::kF8);  // the second line: a zero entry
  Keys(keys::kEsc, keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(RecordAt("liedarch.gat", 1, 48), Entry("lied", "eins"));
  EXPECT_EQ(RecordAt("liedarch.gat", 2, 48), Removed());
  EXPECT_EQ(RecordAt("liedarch.gat", kPassRecords, 48), Removed());
  // The first record past the pass has the same zero name but must stay untouched.
  EXPECT_EQ(RecordAt("liedarch.gat", kPassRecords + 1, 48), std::string(48, '\0'));
  EXPECT_EQ(std::filesystem::file_size(Path("liedarch.gat")), static_cast<std::uintmax_t>(size));
  EXPECT_LT(BytesOnDisk("liedarch.gat"), 2 * kPassRecords * 48) << "the holes were filled";
}

TEST_F(FileSafety, ASecondProgramOnTheSameFolderIsRefused) {
  // flock ties the lock to this open of the directory, so another open conflicts with it even
  // inside the same process.
  const int first = open(home.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(first, LOCK_EX), 0);  // as the program already running holds it
  Keys(keys::kEsc, keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.errorReport.find("ziridavi läuft in diesem Ordner bereits."), 0u)
      << outcome.errorReport;
  EXPECT_TRUE(HomeFiles().empty()) << "a file was touched";
  // Closing the only descriptor releases the lock.
  close(first);

  // Once the first has ended, the folder is free again.
  machine.emplace(home);
  Keys(keys::kEsc, keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(Exists("aktlied.gat"));
}

}  // namespace
}  // namespace zd::testing
