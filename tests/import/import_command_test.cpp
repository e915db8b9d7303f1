// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The import as a command: what it writes into the song folder (the song
// file, its additions, the archive entry last), what it refuses, and that a
// refusal writes nothing.
#include "import/import_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/home_lock.h"
#include "store/record_files.h"

namespace zd::import {
namespace {

namespace fs = std::filesystem;

const std::string kScore =
    "<score-partwise version=\"4.0\"><movement-title>Ode an die Freude</movement-title>"
    "<part-list><score-part id=\"P1\"><part-name>Gitarre</part-name></score-part></part-list>"
    "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions><key><fifths>1"
    "</fifths></key><time><beats>3</beats><beat-type>4</beat-type></time><staff-details>"
    "<staff-lines>6</staff-lines>"
    "<staff-tuning "
    "line=\"1\"><tuning-step>D</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<staff-tuning "
    "line=\"2\"><tuning-step>A</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<staff-tuning "
    "line=\"3\"><tuning-step>D</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning "
    "line=\"4\"><tuning-step>G</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning "
    "line=\"5\"><tuning-step>B</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning "
    "line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>"
    "</staff-details></attributes><direction><sound tempo=\"90\"/></direction>"
    "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>3</duration></"
    "note>"
    "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration></note>"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration></note>"
    "</measure></part></score-partwise>";

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zd-import-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    Write(home_ + "/ode.musicxml", kScore);
  }
  void TearDown() override { fs::remove_all(home_); }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(home_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ImportOutcome Import(ImportRequest request) {
    if (request.file.empty()) request.file = home_ + "/ode.musicxml";
    return RunImport(home_, request);
  }
  std::string Archive() const { return Read("liedarch.gat"); }

  std::string home_;
};

TEST_F(ImportCommandTest, WritesTheSongItsAdditionsAndTheArchiveEntry) {
  const ImportOutcome outcome = Import({});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  // The name from the title, the text the title.
  EXPECT_EQ(Archive(), std::string("odeandie") + "Ode an die Freude" + std::string(23, ' '));
  const std::string song = Read("odeandie.git");
  EXPECT_EQ(song.size(), 4u * FingeringEntry::kLength);
  EXPECT_EQ(FingeringEntry::Decode(song.substr(0, 36)).position[0], 11);
  const std::string additions = Read("odeandie.zus");
  EXPECT_EQ(additions.substr(0, 23), "ziridavi-zusatz 1\nlied ");
  EXPECT_NE(additions.find("\ntakt 3/4\nvorzeichen 1#\ngriff 1 punktiert\n"), std::string::npos)
      << additions;
  ASSERT_FALSE(outcome.lines.empty());
  EXPECT_EQ(outcome.lines.back(),
            "Lied odeandie (\"Ode an die Freude\") mit 3 Griffen aufgenommen: odeandie.git, "
            "odeandie.zus");
  // Tuning and speed stay the folder's unless asked for.
  EXPECT_FALSE(fs::exists(home_ + "/stimmung.gat"));
  EXPECT_FALSE(fs::exists(home_ + "/speed.gat"));
}

TEST_F(ImportCommandTest, TuningAndSpeedOnlyWhenAsked) {
  ImportRequest request;
  request.name = "ode";
  request.text = "Freude";
  request.tuning = true;
  request.speed = true;
  const ImportOutcome outcome = Import(request);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  EXPECT_EQ(Read("stimmung.gat"), " 2 0 ");  // Drop D, no capo
  EXPECT_EQ(Read("speed.gat"), " 90  ");
  EXPECT_EQ(Archive().substr(0, 14), "ode     Freude");
}

TEST_F(ImportCommandTest, RefusalsWriteNothing) {
  Write(home_ + "/kaputt.musicxml", "<score-partwise><part-list>");
  Write(home_ + "/leer.mid", "MThd");
  const struct {
    const char* what;
    ImportRequest request;
    int exitCode;
    const char* said;
  } cases[] = {
      {"a name with a blank", {"", "o de", "", {}, false, false}, 2, "kein Liedname"},
      {"a name too long", {"", "odeandiefreude", "", {}, false, false}, 2, "kein Liedname"},
      {"a file that is not there",
       {"fehlt.musicxml", "", "", {}, false, false},
       1,
       "gibt es nicht"},
      {"a broken file", {"kaputt.musicxml", "", "", {}, false, false}, 1, "kein gültiges XML"},
      {"a broken MIDI file", {"leer.mid", "", "", {}, false, false}, 1, "keine MIDI-Datei"},
  };
  for (auto c : cases) {
    if (!c.request.file.empty()) c.request.file = home_ + "/" + c.request.file;
    const ImportOutcome outcome = Import(c.request);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    EXPECT_NE(outcome.error.find(c.said), std::string::npos) << c.what << ": " << outcome.error;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(home_)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kaputt.musicxml", "leer.mid", "ode.musicxml"}));
}

TEST_F(ImportCommandTest, ASongThatIsThereStaysWhatAnImportCutShortLeftIsReplaced) {
  // A song of the archive with fingerings: refused, the files untouched.
  ImportRequest request;
  request.name = "ode";
  ASSERT_EQ(Import(request).exitCode, 0);
  const std::string song = Read("ode.git"), archive = Archive();
  const ImportOutcome again = Import(request);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.error.find("gibt es schon"), std::string::npos) << again.error;
  EXPECT_EQ(Read("ode.git"), song);
  EXPECT_EQ(Archive(), archive);
  // An import cut short before its archive entry: the files are replaced
  // and the entry made.
  fs::remove(home_ + "/liedarch.gat");
  const ImportOutcome replaced = Import(request);
  EXPECT_EQ(replaced.exitCode, 0) << replaced.error;
  EXPECT_EQ(Archive().substr(0, 8), "ode     ");
  // A song file made by hand, without additions of its own, is never taken
  // for one.
  Write(home_ + "/hand.git", song);
  request.name = "hand";
  EXPECT_EQ(Import(request).exitCode, 1);
}

TEST_F(ImportCommandTest, AFolderInUseIsRefused) {
  const std::shared_ptr<void> held = LockHomeDirectory(home_);
  ASSERT_NE(held, nullptr);
  // The lock is per open file: a second program's attempt is what the
  // import makes, from a child process.
  const pid_t child = ::fork();
  if (child == 0) {
    const ImportOutcome outcome = Import({});
    ::_exit(outcome.exitCode == 1 &&
                    outcome.error.find("läuft in diesem Ordner bereits") != std::string::npos &&
                    !fs::exists(home_ + "/liedarch.gat")
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The disk step at which the import below is stopped, as a kill -9 would.
int stopAtStep = 0;
int stepsSoFar = 0;
constexpr int kStopped = 3;
void StopAtTheChosenStep() {
  if (++stepsSoFar == stopAtStep) _exit(kStopped);
}

TEST_F(ImportCommandTest, ACrashAtAnyStepLeavesNoEntryOrTheWholeSong) {
  // Runs the import in a child stopped before disk step `step` (0: never);
  // true when it was stopped.
  auto importStoppedAt = [&](int step) {
    const pid_t child = ::fork();
    if (child == 0) {
      stopAtStep = step;
      SetDiskStepObserver(StopAtTheChosenStep);
      ImportRequest request;
      request.name = "ode";
      ::_exit(Import(request).exitCode == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == kStopped;
  };
  ASSERT_FALSE(importStoppedAt(0));
  const std::string song = Read("ode.git"), additions = Read("ode.zus"), archive = Archive();
  int step = 1;
  for (; step < 100; ++step) {
    for (const char* file : {"ode.git", "ode.zus", "liedarch.gat"}) fs::remove(home_ + "/" + file);
    const bool stopped = importStoppedAt(step);
    if (!Archive().empty()) {
      // The entry stands only with its whole song and its additions.
      EXPECT_EQ(Archive(), archive) << "step " << step;
      EXPECT_EQ(Read("ode.git"), song) << "step " << step;
      EXPECT_EQ(Read("ode.zus"), additions) << "step " << step;
    }
    // Where it left no entry, the next import of the name goes through.
    if (stopped && Archive().empty()) {
      const ImportOutcome next = Import({"", "ode", "", {}, false, false});
      EXPECT_EQ(next.exitCode, 0) << "after a crash at step " << step << ": " << next.error;
      EXPECT_EQ(Read("ode.git"), song);
      EXPECT_EQ(Archive(), archive);
    }
    if (!stopped) break;
  }
  EXPECT_GT(step, 3);
}

TEST(NameFromTitle, LettersAndDigitsLowerCaseUmlautsSpelledAtMostEight) {
  EXPECT_EQ(NameFromTitle("Ode an die Freude"), "odeandie");
  EXPECT_EQ(NameFromTitle("Grüße 2"), "gruesse2");
  EXPECT_EQ(NameFromTitle("— ♪ —"), "import");
}

}  // namespace
}  // namespace zd::import
