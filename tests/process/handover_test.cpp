// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hand-over between the main program and its modules, as real
// processes that replace each other by exec: the song folder stays taken
// across every hand-over, the way back never runs a program that lies in
// the song folder (also where /proc is missing), and a module ends on a
// signal as the main program does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "process/pty_program.h"
#include "support/vt_screen.h"

namespace zd::testing {
namespace {

using std::chrono::seconds;

constexpr char kEsc[] = "\x1b";
constexpr char kAltG[] =
    "\x1b"
    "g";
constexpr char kAltS[] =
    "\x1b"
    "s";
constexpr char kAltN[] =
    "\x1b"
    "n";

// The title row of the main program's screen, which no module shows.
constexpr char kMainScreen[] = "Noten auf Kordelagriffe";
constexpr char kInUse[] = "ziridavi läuft in diesem Ordner bereits.";

// The programs of this build, which lie next to each other.
std::string Built(const std::string& name) {
  return (std::filesystem::path(ZIRIDAVI_PROGRAM).parent_path() / name).string();
}

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (const wchar_t wc : text) {
    const auto c = static_cast<unsigned>(wc);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// What the terminal shows now, row by row.
std::string Picture(const PtyProgram& program) {
  vt::VtScreen screen(25, 80);
  screen.Feed(program.Output());
  std::string text;
  for (int row = 0; row < 25; ++row) text += Utf8(screen.Text(row, 0, 80)) + "\n";
  return text;
}

// True as soon as the terminal shows text; false when the program ended or
// a long while passed without it.
bool WaitFor(PtyProgram& program, const std::string& text) {
  for (int i = 0; i < 60; ++i) {
    if (Picture(program).find(text) != std::string::npos) return true;
    if (program.WaitForEnd(std::chrono::milliseconds(0))) {
      return Picture(program).find(text) != std::string::npos;
    }
    program.ReadUntilQuiet(std::chrono::milliseconds(200), seconds(1));
  }
  return false;
}

// The exit status of a program that ended by itself; -1 for one that did
// not end or was ended by a signal.
int ExitStatus(PtyProgram& program) {
  if (!program.WaitForEnd(seconds(20))) return -1;
  return WIFEXITED(program.Status()) ? WEXITSTATUS(program.Status()) : -1;
}

// In the child, before the main program would run: runs `path` instead,
// named `name` in its argument vector.
void RunInstead(const std::string& path, const std::string& name) {
  char* const args[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(path.c_str(), args);
  _exit(127);
}

// No print server is asked: the printer module offers only the PDF file.
void NoPrintServer() {
  setenv("CUPS_SERVER", "127.0.0.1:9", 1);
}

// A song folder with a current song of one fingering and the three module
// names linked to the modules of this build, as --setup links them.
void SongFolder(const TempHome& home) {
  home.Write("aktlied.gat", "lied    Ein Lied                                ");
  home.Write("lied.git", " 21 0  0  0  0       1/4  1 0 0 0 0 3");
  for (const auto& [link, program] :
       {std::pair{"kordela3.pbc", "ziridavi-grafik"}, std::pair{"kordela4.pbc", "ziridavi-sound"},
        std::pair{"zivuvevu.pbc", "ziridavi-drucker"}}) {
    std::filesystem::create_symlink(Built(program), home.Path() + "/" + link);
  }
}

// A second program in the same folder is turned away with the message and
// exit status 1.
void ExpectTurnedAway(const TempHome& home, const std::function<void()>& setup = {}) {
  PtyProgram second(home.Path(), setup);
  EXPECT_EQ(ExitStatus(second), 1) << Picture(second);
  EXPECT_NE(second.Output().find(kInUse), std::string::npos) << second.Output();
}

void QuitByTheQuestion(PtyProgram& program) {
  program.Send(kEsc);
  program.Send("\r");  // Ja
  EXPECT_EQ(ExitStatus(program), 0);
}

// A sanitizer build's leak checker reads /proc when the program ends (its
// options too) and fails without it: the end's status tells nothing there.
#ifdef ZIRIDAVI_SANITIZED
constexpr bool kEndNeedsProc = true;
#else
constexpr bool kEndNeedsProc = false;
#endif

void QuitWithoutProc(PtyProgram& program) {
  if (!kEndNeedsProc) return QuitByTheQuestion(program);
  program.Send(kEsc);
  program.Send("\r");
  EXPECT_TRUE(program.WaitForEnd(seconds(20)));
}

struct ModuleCase {
  const char* name;
  std::string keys;    // what starts it from the main menu
  const char* screen;  // what only its screen shows
};

TEST(HandOver, TheFolderStaysTakenWhileAModuleRunsAndTheMainProgramGetsItBack) {
  const ModuleCase cases[] = {
      {"Grafik", kAltG, "das Lied als Noten"},
      {"Sound", kAltS, "das Lied anhören"},
      {"Druckerparameter", std::string(kAltN) + "d", "PDF-Datei"},
  };
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    SongFolder(home);
    PtyProgram first(home.Path(), NoPrintServer);
    ASSERT_TRUE(WaitFor(first, kMainScreen)) << Picture(first);
    first.Send(c.keys);
    ASSERT_TRUE(WaitFor(first, c.screen)) << Picture(first);
    ExpectTurnedAway(home);
    first.Send(kEsc);
    ASSERT_TRUE(WaitFor(first, kMainScreen)) << Picture(first);
    ExpectTurnedAway(home);
    QuitByTheQuestion(first);
  }
}

TEST(HandOver, AModuleStartedByItselfTakesTheFolderAndHandsItToTheMainProgram) {
  TempHome home;
  SongFolder(home);
  PtyProgram module(home.Path(), [] { RunInstead(Built("ziridavi-grafik"), "ziridavi-grafik"); });
  ASSERT_TRUE(WaitFor(module, "das Lied als Noten")) << Picture(module);
  ExpectTurnedAway(home);
  ExpectTurnedAway(home, [] { RunInstead(Built("ziridavi-sound"), "ziridavi-sound"); });
  module.Send(kEsc);
  ASSERT_TRUE(WaitFor(module, kMainScreen)) << Picture(module);
  ExpectTurnedAway(home);
  QuitByTheQuestion(module);
  // Free again once the program has ended.
  PtyProgram next(home.Path());
  EXPECT_TRUE(WaitFor(next, kMainScreen)) << Picture(next);
  QuitByTheQuestion(next);
}

TEST(HandOver, AModuleEndedByASignalTellsWhichAsTheMainProgramDoes) {
  for (const char* module : {"ziridavi-grafik", "ziridavi-sound"}) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(module) + " " + std::to_string(signal));
      TempHome home;
      SongFolder(home);
      const std::string path = Built(module);
      PtyProgram program(home.Path(), [&] { RunInstead(path, module); });
      ASSERT_TRUE(WaitFor(program, "Lied")) << Picture(program);
      kill(program.Pid(), signal);
      EXPECT_EQ(ExitStatus(program), 128 + signal);
    }
  }
}

TEST(HandOver, ThePrinterModuleGoesBackOnlyToAProgramOfTheSuite) {
  // The suite in a folder of its own that also holds another program, as
  // /usr/bin does.
  TempHome suite;
  for (const char* program : {"ziridavi", "ziridavi-drucker"}) {
    std::filesystem::copy_file(Built(program), suite.Path() + "/" + program);
  }
  suite.Write("evil", "#!/bin/sh\n: > \"$PWD/evil-gelaufen\"\n");
  chmod((suite.Path() + "/evil").c_str(), 0755);
  TempHome home;
  SongFolder(home);
  home.Write("rueck.dat", "evil    X         KORDELA   ");
  const std::string printer = suite.Path() + "/ziridavi-drucker";
  PtyProgram program(home.Path(), [&] {
    NoPrintServer();
    RunInstead(printer, "ziridavi-drucker");
  });
  ASSERT_TRUE(WaitFor(program, "Unbekanntes Programm in rueck.dat : 'evil',")) << Picture(program);
  program.Send("\r");
  EXPECT_TRUE(WaitFor(program, kMainScreen)) << Picture(program);
  EXPECT_FALSE(std::filesystem::exists(home.Path() + "/evil-gelaufen"));
  QuitByTheQuestion(program);
}

// Hides /proc from the child: a mount namespace of its own with an empty
// folder mounted over it. False where that is not allowed.
bool HideProc() {
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

bool CanHideProc() {
  const pid_t child = fork();
  if (child == 0) _exit(HideProc() && !std::filesystem::exists("/proc/self") ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A song folder that also holds a program called ziridavi: it must never be
// the way back. It leaves a file behind when it runs.
void SongFolderWithAStranger(const TempHome& home) {
  SongFolder(home);
  home.Write("ziridavi", "#!/bin/sh\n: > fremd-gelaufen\n");
  chmod((home.Path() + "/ziridavi").c_str(), 0755);
}

// Starts the module from an open descriptor: the kernel then names it
// /dev/fd/N, which leads nowhere without /proc.
void RunFromDescriptor(const std::string& path, const std::string& name) {
  const int fd = open(path.c_str(), O_RDONLY);
  char* const args[] = {const_cast<char*>(name.c_str()), nullptr};
  fexecve(fd, args, environ);
  _exit(127);
}

TEST(WithoutProc, TheWayBackGoesToTheSuitesMainProgramNeverToTheSongFolders) {
  if (!CanHideProc()) GTEST_SKIP() << "no mount namespace here";
  struct Case {
    const char* what;
    std::function<void()> start;
    std::string keys;  // from the main menu to the module, when it starts there
  };
  const std::string grafik = Built("ziridavi-grafik");
  const Case cases[] = {
      {"the main program starts the module through its link in the song folder", [] { HideProc(); },
       kAltG},
      {"the module started by its path",
       [&] {
         HideProc();
         RunInstead(grafik, "ziridavi-grafik");
       },
       ""},
      {"the module started from a descriptor, its name the full path",
       [&] {
         HideProc();
         RunFromDescriptor(grafik, grafik);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempHome home;
    SongFolderWithAStranger(home);
    PtyProgram program(home.Path(), c.start);
    if (!c.keys.empty()) {
      ASSERT_TRUE(WaitFor(program, kMainScreen)) << Picture(program);
      program.Send(c.keys);
    }
    ASSERT_TRUE(WaitFor(program, "das Lied als Noten")) << Picture(program);
    program.Send(kEsc);
    EXPECT_TRUE(WaitFor(program, kMainScreen)) << Picture(program);
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/fremd-gelaufen"));
    QuitWithoutProc(program);
  }
}

TEST(WithoutProc, AModuleThatCannotTellWhereItLiesSaysSoAndEnds) {
  if (!CanHideProc()) GTEST_SKIP() << "no mount namespace here";
  TempHome home;
  SongFolderWithAStranger(home);
  const std::string grafik = Built("ziridavi-grafik");
  // Neither the kernel's name for it nor its argument vector says where it lies.
  PtyProgram program(home.Path(), [&] {
    HideProc();
    RunFromDescriptor(grafik, "ziridavi-grafik");
  });
  program.ReadUntilQuiet();
  if (!program.WaitForEnd(seconds(5))) program.Send(kEsc);
  EXPECT_EQ(ExitStatus(program), 1) << Picture(program);
  EXPECT_NE(program.Output().find("Programmordner"), std::string::npos) << program.Output();
  EXPECT_FALSE(std::filesystem::exists(home.Path() + "/fremd-gelaufen"));
}

}  // namespace
}  // namespace zd::testing
