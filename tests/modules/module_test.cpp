// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every module shares: reading the current song without writing, the
// message box for bad input, and the way back to the main program.
#include "modules/common/module.h"

#include <signal.h>

#include "modules/module_fixture.h"
#include "platform/errors.h"

namespace zd::testing {
namespace {

using modules::ModuleSong;
using modules::Problem;

class ModuleTest : public ModuleScenario {
 protected:
  // Reads the song as a module does; shows the problem box (confirmed with
  // Enter) when there is one.
  std::optional<Problem> ReadAndShow() {
    std::optional<Problem> problem;
    // Looks at the box while it waits for its Enter.
    input().Then([&] {
      if (!problem) return;
      boxLine1 = ScreenHas(Cp437ToUtf8(problem->line1));
      boxLine2 = ScreenHas(Cp437ToUtf8(problem->line2));
    });
    // Queued after the look at the box, because the script is taken in order and Enter closes the
    // box.
    Key(keys::kEnter);
    // True means the module ended by itself; a box that wanted more than the one Enter would use
    // up the script and give false.
    EXPECT_TRUE(RunScreen([&](ModuleApp& app) {
      problem = modules::ReadModuleSong(app, song);
      if (problem) modules::ShowProblem(app, *problem);
    }));
    return problem;
  }
  ModuleSong song;
  bool boxLine1 = false;
  bool boxLine2 = false;
};

TEST_F(ModuleTest, BadInputGetsItsBoxAndTheWayBackAndNoFileChanges) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Problem problem;
  };
  // Position 28 is a good note elsewhere in these tests, and 29 is the next one down. The first
  // record is sound, so the box must name Griff 2.
  const std::string damaged = SongBytes({{{10}, {" "}, "1/4"}, {{29}, {" "}, "1/4"}});
  const Case cases[] = {
      {"no current-song file", [] {}, {"Kein aktuelles Lied :", "Bitte erst Datei öffnen !"_cp}},
      {"current-song file without a record",
       [this] { WriteFile("aktlied.gat", ""); },
       {"Kein aktuelles Lied :", "Bitte erst Datei öffnen !"_cp}},
      {"song file missing",
       [this] { CurrentSong("fehlt"); },
       {"Die Liederdatei fehlt :", "fehlt.git"}},
      {"song file empty",
       [this] {
         CurrentSong("leer");
         WriteFile("leer.git", "");
       },
       {"Das Lied hat noch keinen Griff :", "leer.git"}},
      {"song file starting with its end record, a fingering behind it",
       [this] {
         CurrentSong("ende");
         // The first record has a duration but no positions and still counts as empty: the
         // positions decide.
         Song("ende", {{{}, {}, "1/4"}, {{10}, {" "}, "1/4"}});
       },
       {"Griff 1 ist leer: 1 Griff danach gehört nicht zum Lied."_cp,
        "Im Editor den leeren Griff füllen oder löschen."_cp}},
      {"a position below the staff",
       [&] {
         CurrentSong("kaputt");
         WriteFile("kaputt.git", damaged);
       },
       {"Die Liederdatei ist beschädigt :"_cp, "kaputt.git, Griff 2"}},
      {"a record cut before its signs",
       [&] {
         CurrentSong("kurz");
         // Keeps 36 + 15 = 51 bytes, the whole first record and 15 bytes of the second, so the
         // damage is reported for Griff 2.
         WriteFile("kurz.git",
                   SongBytes({{{10}, {" "}, "1/4"}, {{12}, {" "}, "1/4"}}).substr(0, 36 + 15));
       },
       {"Die Liederdatei ist beschädigt :"_cp, "kurz.git, Griff 2"}},
      {"a current-song file that cannot be read",
       [this] { std::filesystem::create_directory(Path("aktlied.gat")); },
       {"Die Datei aktlied.gat ist nicht lesbar,", "Fehlercode : 75"}},
      {"a song file that cannot be read",
       [this] {
         CurrentSong("lied");
         // A folder of that name exists, so the file is not missing, yet it cannot be read as one,
         // even by root, whom permission bits would not stop.
         std::filesystem::create_directory(Path("lied.git"));
       },
       {"Die Datei lied.git ist nicht lesbar,", "Fehlercode : 75"}},
      {"a speed file that cannot be read",
       [this] {
         CurrentSong("lied");
         // The song itself is good, so reading gets past it and the speed file is the only thing
         // wrong.
         Song("lied", {{{10}, {" "}, "1/4"}});
         std::filesystem::create_directory(Path("speed.gat"));
       },
       {"Die Datei speed.gat ist nicht lesbar,", "Fehlercode : 75"}},
      {"a name the file layer refuses",
       [this] { CurrentSong(".."); },
       {"Der Liedname ist kein Dateiname :"_cp, "'..'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHome();
    c.setUp();
    // Taken after the set-up, so that the comparison at the end covers only what the module did;
    // names and contents must both be the same.
    const auto before = Files();
    const std::optional<Problem> problem = ReadAndShow();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(*problem, c.problem);
    EXPECT_TRUE(boxLine1 && boxLine2) << screen().Dump();
    EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(ModuleTest, ReadsTheSongAsTheProgramDoesWithoutCreatingAnyFile) {
  CurrentSong("ab cd", "Text mit Blanks");  // the current song is cut at its blank
  // Five records, the third an end record: the song has two fingerings.
  Song("ab",
       {{{21, 15}, {" ", "#"}, "1/2"}, {{28}, {" "}, ""}, {{}, {}, ""}, {{10}, {" "}, "1/4"}});
  const auto before = Files();
  EXPECT_FALSE(ReadAndShow().has_value());
  EXPECT_EQ(song.name, "ab");
  EXPECT_EQ(song.text, TextField("Text mit Blanks", 40));
  EXPECT_EQ(song.speedSetting, "100");
  EXPECT_DOUBLE_EQ(song.speed, 100);
  // The third record, without positions, ends the song, so the good one behind it is left out.
  ASSERT_EQ(song.music.chords.size(), 2u);
  EXPECT_EQ(song.music.chords[0].notes.size(), 2u);
  // A fingering without a duration text counts as a quarter.
  EXPECT_EQ(song.music.chords[1].value, (music::NoteValue{4, false}));
  EXPECT_EQ(Files(), before);  // no speed.gat, nothing written
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(ModuleTest, AnEmptyFingeringInsideTheSongEndsItAndIsToldOf) {
  const Griff used{{15}, {" "}, "1/4"};
  const Griff empty{{}, {}, ""};
  struct Case {
    std::vector<Griff> griffe;
    music::Gap gap;
    const char* line1;
  };
  const Case cases[] = {
      // Four fingerings, the empty fifth, 28 behind it (one more empty).
      {[&] {
         std::vector<Griff> g(4, used);
         g.push_back(empty);
         g.insert(g.end(), 20, used);
         g.push_back(empty);
         g.insert(g.end(), 8, used);
         return g;
       }(),
       {5, 28},
       "Griff 5 ist leer: 28 Griffe danach gehören nicht zum Lied."},
      {{used, used, empty, used},
       {3, 1},
       "Griff 3 ist leer: 1 Griff danach gehört nicht zum Lied."},
      // Empty records at the end are no gap.
      {{used, used, empty, empty}, {0, 0}, ""},
      {{used}, {0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    FreshHome();
    CurrentSong("lied");
    Song("lied", c.griffe);
    // A gap is not a problem that stops the module: the fingerings before it are still read.
    EXPECT_FALSE(ReadAndShow().has_value());
    EXPECT_EQ(song.gap, c.gap);
    // With a gap at 5 the song has 5 - 1 = 4 chords. Without one it has every record but the empty
    // ones at the end; the 2 fits the one case that has them, so a new case with another number of
    // them needs this changed.
    EXPECT_EQ(static_cast<int>(song.music.chords.size()),
              c.gap.emptyFingering == 0
                  ? static_cast<int>(c.griffe.size()) - (c.griffe.back().positions.empty() ? 2 : 0)
                  : c.gap.emptyFingering - 1);
    // Without a gap there is no notice, which the table writes as "". The notice's lines are
    // compared as UTF-8 directly, while those of a Problem are CP437 and are converted first.
    const auto notice = music::GapNoticeOf(song.gap);
    EXPECT_EQ(notice ? notice->line1 : "", c.line1);
    if (notice) {
      EXPECT_EQ(notice->line2, "Im Editor den leeren Griff füllen oder löschen.");
    }
  }
  // An empty first fingering: no song to show, and the box says why.
  FreshHome();
  CurrentSong("lied");
  Song("lied", {empty, used, used});
  const std::optional<Problem> problem = ReadAndShow();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(Cp437ToUtf8(problem->line1),
            "Griff 1 ist leer: 2 Griffe danach gehören nicht zum Lied.");
  EXPECT_TRUE(boxLine1 && boxLine2);
}

TEST_F(ModuleTest, SpeedIsReadAsTheSpeedSettingReadsIt) {
  // The number ends at the first character that is no digit, so 12a gives 12. 1001, blanks and an
  // empty file all give 100, the speed a song also has without the file.
  const std::pair<std::string, double> cases[] = {
      {"60   ", 60}, {"12a  ", 12}, {"1001 ", 100}, {"     ", 100}, {"", 100}};
  for (const auto& [stored, speed] : cases) {
    SCOPED_TRACE("'" + stored + "'");
    // A new machine on the same home directory: the files of the case before are still there and
    // are written over.
    machine.emplace(home);
    CurrentSong("lied");
    Song("lied", {{{10}, {" "}, "1/4"}});
    WriteFile("speed.gat", stored);
    EXPECT_FALSE(ReadAndShow().has_value());
    EXPECT_DOUBLE_EQ(song.speed, speed);
    EXPECT_EQ(ReadFile("speed.gat"), stored);
  }
}

TEST_F(ModuleTest, TheModuleLooksLikeTheProgramAndNamesTheSong) {
  CurrentSong("lied", "Ein Lied");
  Song("lied", {{{10}, {" "}, "1/4"}});
  EXPECT_FALSE(ReadAndShow().has_value());
  // Row, column and width: the two parts of the top line join at column 4 + 11 = 15. The second is
  // the title RunScreen gives to RunModule.
  EXPECT_EQ(Text(1, 4, 11), " XKORDELA  ");
  EXPECT_EQ(Text(1, 15, 7), " Modul ");
  EXPECT_EQ(Attr(1, 1), Colour(Fore::White, Back::Brown));
  EXPECT_EQ(Text(25, 1, 19), " aktuelles Lied :  ");
  EXPECT_EQ(Text(25, 20, 20), " lied.git * Ein Lied");
}

TEST_F(ModuleTest, AnErrorInsideTheScreenIsShownAndTheWayBackStays) {
  bool shown = false;
  input().Then([&] { shown = ScreenHas("Fehlercode :   61"); });
  Key(keys::kEnter);
  // RunScreen catches only the end of the script, so RunModule has to handle this error itself; if
  // it got out, the test would fail.
  EXPECT_TRUE(RunScreen([&](ModuleApp&) { throw RunTimeError{61}; }));
  EXPECT_TRUE(shown) << screen().Dump();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(ModuleTest, AScreenMayNameAnotherProgramOfTheSuiteForTheWayBack) {
  // The path starts as the one given to RunModule, and what the screen leaves in it goes into the
  // outcome.
  EXPECT_TRUE(RunScreen([](ModuleApp& app) {
    EXPECT_EQ(app.chainPath, kMainProgram);
    app.chainPath = "/opt/suite/ziridavi-sound";
  }));
  EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi-sound");
}

// The status for SIGUSR1 is written as a sum because its number is not the same on every platform.
TEST_F(ModuleTest, AnEndingSignalEndsWithoutTheWayBackAndTellsWhichItWas) {
  // As a shell reports a process that a signal ended, and as the main
  // program ends: 128 + the signal's number.
  const std::pair<int, int> cases[] = {
      {SIGHUP, 129}, {SIGINT, 130}, {SIGQUIT, 131}, {SIGTERM, 143}, {SIGUSR1, 128 + SIGUSR1}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(signal);
    FreshHome();
    // Set before the run, so the signal is what the wait for a key meets; the script has no key
    // for it.
    input().HangUpNow(signal);
    EXPECT_TRUE(RunScreen([](ModuleApp& app) { app.kit.GetKey(); }));
    EXPECT_EQ(moduleOutcome.exitCode, status);
    EXPECT_EQ(moduleOutcome.chainPath, "");
  }
}

}  // namespace
}  // namespace zd::testing
