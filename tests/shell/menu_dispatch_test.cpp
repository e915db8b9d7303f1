// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main menu's commands as a user reaches them: quit question, notices,
// info, and the modules that replace the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "support/scenario.h"

namespace zd::testing {
namespace {

// Drives the main menu with queued keys and clicks, then checks what a run leaves behind: screen
// cells, tones, files, the exit code and the path of the module that takes over. A test sets up
// files and machine, queues its input, and Run() plays it; true means the program ended, false
// that it still waited when the input ran out. The machine is shared state that emplace replaces,
// while the files under home outlive it. The public using-declarations let the case lambdas send
// input through a MenuTest&, which protected access from a derived test class would forbid.
class MenuTest : public Scenario {
 public:
  using Scenario::Click;
  using Scenario::Key;
  using Scenario::Keys;

 protected:
  // The mode is set by chmod after the file exists, so the umask has no say in it; the tests
  // depend on exactly these execute bits.
  void MakeModule(const std::string& name, mode_t mode) {
    WriteFile(name, "#!/bin/sh\n");
    chmod(Path(name).c_str(), mode);
  }
  // The suite's companions beside the program, as installed.
  std::string MakeSuite() {
    // Needs a machine already in place: the program directory is set on the current one, and a
    // later emplace loses it although the files stay on disk.
    const std::string suite = home + "/suite";
    std::filesystem::create_directories(suite);
    for (const char* program : {"ziridavi-grafik", "ziridavi-sound", "ziridavi-drucker"}) {
      MakeModule("suite/" + std::string(program), 0755);
    }
    machine->dos.programDirectory = suite;
    return suite;
  }
  // Writes one 48-byte record: the name padded to 8 bytes, then 40 blanks of text. "lied" gets 4
  // blanks of padding. The name must have at most 8 characters, since the unsigned difference
  // would otherwise wrap round to a huge length.
  void SetCurrentSong(const std::string& name) {
    WriteFile("aktlied.gat", name + std::string(8 - name.size(), ' ') + std::string(40, ' '));
  }
};

TEST_F(MenuTest, EscAtOnceAsksBeforeTheProgramEnds) {
  Key(keys::kEsc);
  // False, because the question is still open when the input runs out; the screen can therefore be
  // read with the box on it.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenHas("Programmende"));
  EXPECT_TRUE(ScreenHas(" 'XKORDELA' "));
  EXPECT_TRUE(ScreenHas(" wirklich beenden ? "));
  EXPECT_EQ(Tones(2000), 1);
}

TEST_F(MenuTest, F1AtOnceAlsoAsks) {
  Key(keys::kF1);
  Run();
  EXPECT_TRUE(ScreenHas(" wirklich beenden ? "));
}

// Ja is preselected, so Enter alone ends the program. One Tab moves to Nein and two to Abbruch,
// and both lead back to the menu, as Esc does.
TEST_F(MenuTest, QuitQuestionAnswers) {
  struct Case {
    const char* name;
    std::function<void(MenuTest&)> answer;
    bool ends;
  };
  const Case cases[] = {
      {"Enter on Ja", [](MenuTest& t) { t.Key(keys::kEnter); }, true},
      {"click on Ja", [](MenuTest& t) { t.Click(14, 25); }, true},
      {"Alt+J", [](MenuTest& t) { t.Key(keys::AltKey('j')); }, true},
      {"Nein", [](MenuTest& t) { t.Keys(keys::kTab, keys::kEnter); }, false},
      {"Abbruch", [](MenuTest& t) { t.Keys(keys::kTab, keys::kTab, keys::kEnter); }, false},
      {"Esc", [](MenuTest& t) { t.Key(keys::kEsc); }, false},
  };
  for (const Case& c : cases) {
    // A fresh machine per answer, because the one before has either ended or holds the leftovers
    // of its run.
    machine.emplace(home);
    Key(keys::kEsc);
    c.answer(*this);
    const bool ended = Run();
    EXPECT_EQ(ended, c.ends) << c.name;
    if (c.ends) {
      EXPECT_EQ(outcome.exitCode, 0) << c.name;
      // An empty path tells a plain quit from a handover to a module, for which Run() returns true
      // as well.
      EXPECT_TRUE(outcome.chainPath.empty());
      // The program must leave a blank screen behind: all 80 columns are compared for text, while
      // the colour is sampled at column 40.
      for (int row = 1; row <= 25; ++row) {
        ASSERT_EQ(Text(row, 1, 80), std::string(80, ' ')) << c.name;
        ASSERT_EQ(Attr(row, 40), Colour(Fore::White, Back::Black)) << c.name;
      }
    } else {
      // Back in the main menu: first label highlighted, no pull-down, no box.
      EXPECT_FALSE(ScreenHas("Programmende")) << c.name;
      EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black)) << c.name;
      EXPECT_EQ(Text(4, 11, 3), "▒▒▒") << c.name;
    }
  }
}

TEST_F(MenuTest, AltDThenEscStartsTheNewSongDialog) {
  // Esc in the open pull-down does not close it here but leads on into the dialog for a new song.
  Keys(keys::AltKey('d'), keys::kEsc);
  Run();
  EXPECT_EQ(Text(6, 9, 33), "         neues Lied ...          ");
}

TEST_F(MenuTest, LeftThenEscShowsTheInfoNoticeWithoutATone) {
  // Left from the first label lands on Info, and Esc then acts on that label, just as it brings
  // the quit question on the first one.
  Keys(keys::kLeft, keys::kEsc);
  Run();
  EXPECT_TRUE(ScreenHas("Info"));
  EXPECT_TRUE(ScreenHas("ziridavi"));
  EXPECT_TRUE(machine->speaker.tones.empty());
}

TEST_F(MenuTest, GraphicsAndSoundWithoutASongShowTheNotice) {
  for (const char hotkey : {'g', 's', 'e'}) {
    machine.emplace(home);
    Key(keys::AltKey(static_cast<uint8_t>(hotkey)));
    Run();
    EXPECT_TRUE(ScreenHas("Bitte erst")) << hotkey;
    EXPECT_TRUE(ScreenHas("Datei öffnen !")) << hotkey;
    EXPECT_EQ(Tones(2000), 1) << hotkey;

    // Ok (Enter) leads back to the menu with its first label current.
    machine.emplace(home);
    Keys(keys::AltKey(static_cast<uint8_t>(hotkey)), keys::kEnter);
    Run();
    EXPECT_FALSE(ScreenHas("Bitte erst")) << hotkey;
    EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black)) << hotkey;
  }
  EXPECT_TRUE(machine->dos.chained.empty());
}

TEST_F(MenuTest, GraphicsAndSoundWithASongChainToTheirModule) {
  SetCurrentSong("lied");
  const std::string suite = MakeSuite();
  Key(keys::AltKey('g'));
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, suite + "/ziridavi-grafik");

  machine.emplace(home);
  // The new machine does not know the suite yet; the companions and the current song are still on
  // disk and need no second writing.
  machine->dos.programDirectory = suite;
  Key(keys::AltKey('s'));
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, suite + "/ziridavi-sound");
  EXPECT_FALSE(Exists("rueck.dat"));  // nothing is written before these
}

TEST_F(MenuTest, PrinterParametersWriteTheReturnFileFirst) {
  const std::string suite = MakeSuite();
  // No current song is set: unlike graphics and sound, this command goes ahead without one.
  Keys(keys::AltKey('n'), keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, suite + "/ziridavi-drucker");
  EXPECT_EQ(ReadFile("rueck.dat"), "ziridaviX         KORDELA   ");
}

// Three ways to fail: the file is missing (53), it is there without an execute bit (70), or it
// passes the check and the start itself reports 70.
TEST_F(MenuTest, AModuleThatCannotStartEndsInTheErrorBox) {
  struct Case {
    bool present;
    mode_t mode;
    int startError;  // what starting it reports once it has passed the check
    std::string code;
  };
  for (const Case& c :
       {Case{false, 0, 0, " 53 "}, Case{true, 0644, 0, " 70 "}, Case{true, 0755, 70, " 70 "}}) {
    machine.emplace(home);
    SetCurrentSong("lied");
    machine->dos.programDirectory = home + "/suite";
    // Emptied for each case, so that whether the module is there, and with which mode, depends on
    // the case alone.
    std::filesystem::remove_all(home + "/suite");
    std::filesystem::create_directory(home + "/suite");
    if (c.present) MakeModule("suite/ziridavi-grafik", c.mode);
    machine->dos.chainError = c.startError;
    Key(keys::AltKey('g'));
    EXPECT_TRUE(Run());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.chainPath.empty());
    EXPECT_EQ(Text(11, 11, 23), "  Fehler aufgetreten ! ");
    // The label takes 17 cells and the code with its blanks 4, which makes the 21 cells read here.
    EXPECT_EQ(Text(13, 11, 21), "   Fehlercode :  " + c.code);
    EXPECT_EQ(Attr(11, 11), Colour(Fore::Yellow, Back::Red));
    EXPECT_EQ(machine->speaker.BeepCount(), 1);
    // The code must also be in the error report, not just in the box on the screen.
    EXPECT_NE(outcome.errorReport.find("Fehlercode :  " + c.code), std::string::npos);
  }
}

// An installed ziridavi brings its modules along: the companion beside the
// program runs. A module file of the menu's name in the song folder may
// have come with songs someone sent: it runs only where the user asks for
// it, and one that cannot run is passed over with a notice.
TEST_F(MenuTest, TheCompanionRunsAndAFolderModuleOnlyWhenAskedFor) {
  const std::string suite = home + "/suite";
  struct Entry {
    const char* name;
    std::vector<uint16_t> keys;
    const char* module;
    const char* companion;
  };
  const Entry entries[] = {
      {"Grafik", {keys::AltKey('g')}, "kordela3.pbc", "ziridavi-grafik"},
      {"Sound", {keys::AltKey('s')}, "kordela4.pbc", "ziridavi-sound"},
      {"Druckerparameter", {keys::AltKey('n'), keys::kEnter}, "zivuvevu.pbc", "ziridavi-drucker"},
  };
  // The two DOS variants differ in the execute bit alone, and SuiteLink differs from DanglingLink
  // in that its target can exist.
  enum class InFolder { None, Program, DosProgram, DosProgramNoX, Folder, SuiteLink, DanglingLink };
  struct Case {
    const char* what;
    bool asked;         // the user lets the folder's modules run
    bool suiteKnown;    // the companions lie beside the program
    InFolder inFolder;  // what the song folder holds under the module's name
    std::string runs;   // "module", "companion", "notice, companion" or the error code
  };
  const Case cases[] = {
      {"none in the folder", false, true, InFolder::None, "companion"},
      {"a program in the folder, not asked for", false, true, InFolder::Program, "companion"},
      {"a DOS program in the folder", false, true, InFolder::DosProgram, "companion"},
      {"a folder of that name", false, true, InFolder::Folder, "companion"},
      {"the suite's own link", false, true, InFolder::SuiteLink, "companion"},
      {"a link to nothing", false, true, InFolder::DanglingLink, "companion"},
      {"asked for: the folder's own module", true, true, InFolder::Program, "module"},
      {"asked for: the suite's own link", true, true, InFolder::SuiteLink, "module"},
      {"asked for: none in the folder", true, true, InFolder::None, "companion"},
      {"asked for: a link to nothing", true, true, InFolder::DanglingLink, "companion"},
      {"asked for: a DOS program", true, true, InFolder::DosProgram, "notice, companion"},
      {"asked for: a DOS program without x bit", true, true, InFolder::DosProgramNoX,
       "notice, companion"},
      {"asked for: a folder of that name", true, true, InFolder::Folder, "notice, companion"},
      {"a program in the folder, no companion", false, false, InFolder::Program, " 53 "},
      {"none in the folder nor beside the program", false, false, InFolder::None, " 53 "},
  };
  // Runs 3 commands through 15 cases, 45 runs in one home directory, so each run first clears away
  // what the one before left.
  for (const Entry& e : entries) {
    for (const Case& c : cases) {
      // Names the command and the case in any failure below, as most of the checks carry no text
      // of their own.
      SCOPED_TRACE(std::string(e.name) + ": " + c.what);
      machine.emplace(home);
      // Must come before MakeSuite(), which builds the directory anew; where no companion is to be
      // known, none remains on disk either.
      std::filesystem::remove_all(suite);
      if (c.suiteKnown) {
        MakeSuite();
      } else {
        machine->dos.programDirectory = home + "/elsewhere";
      }
      machine->dos.folderModules = c.asked;
      // Without a current song, graphics and sound would stop at the "Bitte erst" notice and never
      // look for a module.
      SetCurrentSong("lied");
      // Removes a file, a folder or a link alike. A link is not followed, so the companion it
      // points to survives, and the name is free for create_symlink, which fails on an existing
      // one.
      std::filesystem::remove_all(Path(e.module));
      switch (c.inFolder) {
        case InFolder::None:
          break;
        case InFolder::Program:
          MakeModule(e.module, 0755);
          break;
        case InFolder::DosProgram:
        case InFolder::DosProgramNoX:
          // The length is given because the bytes contain zeros; taken as a C string, the text
          // would end after 3 of the 6.
          WriteFile(e.module, std::string("MZ\x90\0\x03\0", 6));
          chmod(Path(e.module).c_str(), c.inFolder == InFolder::DosProgram ? 0755 : 0644);
          break;
        case InFolder::Folder:
          std::filesystem::create_directory(Path(e.module));
          break;
        case InFolder::SuiteLink:
          std::filesystem::create_symlink(suite + "/" + e.companion, Path(e.module));
          break;
        case InFolder::DanglingLink:
          std::filesystem::create_symlink(home + "/gone", Path(e.module));
          break;
      }
      std::string notice;
      for (const uint16_t key : e.keys) Key(key);
      // The screen is copied in the middle of the run, after the command's keys and before the
      // Enter that dismisses the notice; after Run() the box would be gone.
      input().Then([&] { notice = screen().Dump(); });
      // Enter is sent just where a notice is expected. An unexpected one would stay open, and
      // Run() would return false.
      if (c.runs.rfind("notice", 0) == 0) Key(keys::kEnter);
      EXPECT_TRUE(Run());
      // Both halves must be on the screen: which folder module was passed over, and which
      // companion starts instead.
      const bool noticed =
          notice.find(std::string(e.module) + " im Liedordner ist nicht startbar,") !=
              std::string::npos &&
          notice.find(std::string("es startet ") + e.companion) != std::string::npos;
      EXPECT_EQ(noticed, c.runs.rfind("notice", 0) == 0) << notice;
      if (c.runs == "module") {
        // For the suite's own link this is the path of the link in the song folder, not that of
        // the companion behind it.
        EXPECT_EQ(outcome.chainPath, Path(e.module));
      } else if (c.runs.find("companion") != std::string::npos) {
        // Also reached by "notice, companion": after the notice the companion still has to start.
        EXPECT_EQ(outcome.chainPath, suite + "/" + e.companion);
      } else {
        EXPECT_TRUE(outcome.chainPath.empty());
        EXPECT_EQ(Text(13, 11, 21), "   Fehlercode :  " + c.runs);
      }
    }
  }
}

// The title rows lie outside the pointer's reach: a click there, above a
// label or not, is a click on nothing.
TEST_F(MenuTest, ClicksOnTheTitleRowsDoNothing) {
  struct Case {
    int row, col;
    const char* under;  // the label in that column
  };
  const Case cases[] = {{1, 6, "[-]"}, {2, 68, "Info"}, {1, 14, "Datei"}, {2, 1, "nothing"}};
  for (const Case& c : cases) {
    machine.emplace(home);
    Click(c.row, c.col);
    Pause();
    // The click is repeated after a pause, so a second click on the same cell must be as idle as
    // the first.
    Click(c.row, c.col);
    EXPECT_FALSE(Run()) << c.under;
    EXPECT_FALSE(ScreenHas(" wirklich beenden ? ")) << c.under;
    EXPECT_FALSE(ScreenHas("Liedarchiv und Griffeditor")) << c.under;  // the Info box
    EXPECT_FALSE(ScreenHas(" Datei ... ")) << c.under;
    EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black))
        << c.under;  // "[-]" still current on the bar
  }
}

TEST_F(MenuTest, AnEndBySignalTellsTheSignalInTheExitCode) {
  for (const int signal : {1, 2, 3, 15}) {
    machine.emplace(home);
    input().HangUpNow(signal);
    EXPECT_TRUE(Run());
    // Follows the shell's convention of 128 plus the signal number: 1 gives 129, 15 gives 143.
    EXPECT_EQ(outcome.exitCode, 128 + signal);
  }
}

}  // namespace
}  // namespace zd::testing
