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

class MenuTest : public Scenario {
 public:
  using Scenario::Click;
  using Scenario::Key;
  using Scenario::Keys;

 protected:
  void MakeModule(const std::string& name, mode_t mode) {
    WriteFile(name, "#!/bin/sh\n");
    chmod(Path(name).c_str(), mode);
  }
  void SetCurrentSong(const std::string& name) {
    WriteFile("aktlied.gat", name + std::string(8 - name.size(), ' ') + std::string(40, ' '));
  }
};

TEST_F(MenuTest, EscAtOnceAsksBeforeTheProgramEnds) {
  Key(keys::kEsc);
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
    machine.emplace(home);
    Key(keys::kEsc);
    c.answer(*this);
    const bool ended = Run();
    EXPECT_EQ(ended, c.ends) << c.name;
    if (c.ends) {
      EXPECT_EQ(outcome.exitCode, 0) << c.name;
      EXPECT_TRUE(outcome.chainPath.empty());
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
  Keys(keys::AltKey('d'), keys::kEsc);
  Run();
  EXPECT_EQ(Text(6, 9, 33), "         neues Lied ...          ");
}

TEST_F(MenuTest, LeftThenEscShowsTheInfoNoticeWithoutATone) {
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
  MakeModule("kordela3.pbc", 0755);
  MakeModule("kordela4.pbc", 0755);
  Key(keys::AltKey('g'));
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, Path("kordela3.pbc"));

  machine.emplace(home);
  Key(keys::AltKey('s'));
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, Path("kordela4.pbc"));
  EXPECT_FALSE(Exists("rueck.dat"));  // nothing is written before these
}

TEST_F(MenuTest, PrinterParametersWriteTheReturnFileFirst) {
  MakeModule("zivuvevu.pbc", 0755);
  Keys(keys::AltKey('n'), keys::kEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(outcome.chainPath, Path("zivuvevu.pbc"));
  EXPECT_EQ(ReadFile("rueck.dat"), "ziridaviX         KORDELA   ");
}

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
    std::remove(Path("kordela3.pbc").c_str());
    if (c.present) MakeModule("kordela3.pbc", c.mode);
    machine->dos.chainError = c.startError;
    Key(keys::AltKey('g'));
    EXPECT_TRUE(Run());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.chainPath.empty());
    EXPECT_EQ(Text(11, 11, 23), "  Fehler aufgetreten ! ");
    EXPECT_EQ(Text(13, 11, 21), "   Fehlercode :  " + c.code);
    EXPECT_EQ(Attr(11, 11), Colour(Fore::Yellow, Back::Red));
    EXPECT_EQ(machine->speaker.BeepCount(), 1);
    EXPECT_NE(outcome.errorReport.find("Fehlercode :  " + c.code), std::string::npos);
  }
}

// An installed ziridavi brings its modules along: where the song folder
// has no module of the menu's name, the companion beside the program runs.
TEST_F(MenuTest, WithoutAModuleInTheFolderTheCompanionBesideTheProgramRuns) {
  const std::string suite = home + "/suite";
  std::filesystem::create_directory(suite);
  for (const char* program : {"ziridavi-grafik", "ziridavi-sound", "ziridavi-drucker"}) {
    MakeModule("suite/" + std::string(program), 0755);
  }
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
  enum class InFolder { None, Module, DanglingLink };
  struct Case {
    const char* what;
    std::string folder;  // where the suite lies ("" unknown)
    InFolder inFolder;   // what the song folder holds under the module's name
    std::string runs;    // "module", "companion" or the error code
  };
  const Case cases[] = {
      {"the folder's own module wins", suite, InFolder::Module, "module"},
      {"none in the folder", suite, InFolder::None, "companion"},
      {"a link to nothing in the folder", suite, InFolder::DanglingLink, "companion"},
      {"none in the folder, the suite's folder unknown", "", InFolder::None, " 53 "},
      {"none in the folder nor beside the program", home + "/elsewhere", InFolder::None, " 53 "},
  };
  for (const Entry& e : entries) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e.name) + ": " + c.what);
      machine.emplace(home);
      machine->dos.programDirectory = c.folder;
      SetCurrentSong("lied");
      std::filesystem::remove(Path(e.module));
      if (c.inFolder == InFolder::Module) MakeModule(e.module, 0755);
      if (c.inFolder == InFolder::DanglingLink) {
        std::filesystem::create_symlink(home + "/gone", Path(e.module));
      }
      for (const uint16_t key : e.keys) Key(key);
      EXPECT_TRUE(Run());
      if (c.runs == "module") {
        EXPECT_EQ(outcome.chainPath, Path(e.module));
      } else if (c.runs == "companion") {
        EXPECT_EQ(outcome.chainPath, suite + "/" + e.companion);
      } else {
        EXPECT_TRUE(outcome.chainPath.empty());
        EXPECT_EQ(Text(13, 11, 21), "   Fehlercode :  " + c.runs);
      }
      // The companion is started, not linked into the folder.
      EXPECT_EQ(c.inFolder != InFolder::None, std::filesystem::is_symlink(Path(e.module)) ||
                                                  std::filesystem::exists(Path(e.module)));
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
    EXPECT_EQ(outcome.exitCode, 128 + signal);
  }
}

}  // namespace
}  // namespace zd::testing
