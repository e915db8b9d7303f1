// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as a process: every signal that would end it leaves the
// terminal as it found it, a terminal that stops reading cannot keep it
// from ending, and a flood of refused input holds nothing up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "process/pty_program.h"

namespace zd::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr char kAltD[] =
    "\x1b"
    "d";
constexpr char kAltE[] =
    "\x1b"
    "e";
constexpr char kF8[] = "\x1b[19~";
constexpr char kEsc[] = "\x1b";
constexpr char kIns[] = "\x1b[2~";

// True when the mode switched on by `on` was switched off again after its
// last switch-on.
bool SwitchedOffAtTheEnd(const std::string& output, const std::string& on, const std::string& off) {
  const std::size_t lastOn = output.rfind(on);
  const std::size_t lastOff = output.rfind(off);
  return lastOn != std::string::npos && lastOff != std::string::npos && lastOff > lastOn;
}

// Where the last cursor-shape sequence (ESC [ n SP q) starts; npos for none.
std::size_t LastCursorShape(const std::string& out) {
  for (std::size_t at = out.rfind(" q"); at != std::string::npos && at > 0;
       at = out.rfind(" q", at - 1)) {
    std::size_t start = at;
    while (start > 0 && out[start - 1] >= '0' && out[start - 1] <= '9') --start;
    if (start >= 2 && out.compare(start - 2, 2, "\x1b[") == 0) return start - 2;
  }
  return std::string::npos;
}

// Mouse reporting, bracketed paste and the alternate screen off, the line
// modes cooked again: what the shell needs after the program. Nothing
// changes the cursor's shape once the terminal is back.
void ExpectTerminalRestored(const PtyProgram& program) {
  const std::string& out = program.Output();
  const std::size_t shape = LastCursorShape(out);
  if (shape != std::string::npos) {
    EXPECT_LT(shape, out.rfind("\x1b[?1049l")) << "a cursor shape sent after the end";
  }
  EXPECT_TRUE(SwitchedOffAtTheEnd(out, "\x1b[?1000h", "\x1b[?1000l")) << "mouse buttons";
  EXPECT_TRUE(SwitchedOffAtTheEnd(out, "\x1b[?1003h", "\x1b[?1003l")) << "mouse motion";
  EXPECT_TRUE(SwitchedOffAtTheEnd(out, "\x1b[?1006h", "\x1b[?1006l")) << "mouse SGR";
  EXPECT_TRUE(SwitchedOffAtTheEnd(out, "\x1b[?2004h", "\x1b[?2004l")) << "bracketed paste";
  EXPECT_TRUE(SwitchedOffAtTheEnd(out, "\x1b[?1049h", "\x1b[?1049l")) << "alternate screen";
  const unsigned modes = program.LocalModes();
  EXPECT_TRUE(modes & ICANON) << "line mode";
  EXPECT_TRUE(modes & ECHO) << "echo";
}

void NoCoreFiles() {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

struct SignalCase {
  int signal;
  bool crash;  // a fault of the program: it dies of the signal, after the reset
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << "signal " << c.signal;
}

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, LeavesTheTerminalRestoredAndTellsTheSignal) {
  const SignalCase c = GetParam();
  TempHome home;
  PtyProgram program(home.Path(), NoCoreFiles);
  ASSERT_TRUE(program.ReadUntilQuiet()) << "no first screen";
  ASSERT_NE(program.Output().find("\x1b[?1000h"), std::string::npos) << "mouse never on";
  kill(program.Pid(), c.signal);
  ASSERT_TRUE(program.WaitForEnd(seconds(10))) << "still running";
  const int status = program.Status();
  if (c.crash) {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
  }
  ExpectTerminalRestored(program);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(
        SignalCase{SIGHUP, false}, SignalCase{SIGINT, false}, SignalCase{SIGQUIT, false},
        SignalCase{SIGTERM, false}, SignalCase{SIGUSR1, false}, SignalCase{SIGUSR2, false},
        SignalCase{SIGALRM, false}, SignalCase{SIGVTALRM, false}, SignalCase{SIGPROF, false},
        SignalCase{SIGPWR, false}, SignalCase{SIGXCPU, false}, SignalCase{SIGIO, false},
        SignalCase{SIGSTKFLT, false}, SignalCase{SIGRTMIN + 2, false}, SignalCase{SIGSEGV, true},
        SignalCase{SIGABRT, true}, SignalCase{SIGBUS, true}, SignalCase{SIGFPE, true},
        SignalCase{SIGILL, true}, SignalCase{SIGTRAP, true}, SignalCase{SIGSYS, true}),
    [](const ::testing::TestParamInfo<SignalCase>& info) {
      return std::string(sigabbrev_np(info.param.signal) ? sigabbrev_np(info.param.signal) : "RT") +
             std::to_string(info.param.signal);
    });

// Nobody reads the terminal any more, and every resize makes the program
// draw the whole screen again: soon it hangs in a write.
void StopReadingAndFillTheTerminal(const PtyProgram& program) {
  for (int i = 0; i < 300; ++i) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(i % 2 ? 25 : 30);
    size.ws_col = static_cast<unsigned short>(i % 2 ? 80 : 100);
    ioctl(program.Master(), TIOCSWINSZ, &size);
    std::this_thread::sleep_for(milliseconds(3));
  }
}

TEST(Terminal, ThatStoppedReadingCannotKeepTheProgramFromEnding) {
  TempHome home;
  PtyProgram program(home.Path());
  ASSERT_TRUE(program.ReadUntilQuiet()) << "no first screen";
  StopReadingAndFillTheTerminal(program);
  kill(program.Pid(), SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(seconds(10), /*read=*/false)) << "hangs on its terminal";
  ASSERT_TRUE(WIFEXITED(program.Status()));
  EXPECT_EQ(WEXITSTATUS(program.Status()), 128 + SIGTERM);
  EXPECT_TRUE(program.LocalModes() & ICANON);
}

TEST(Terminal, ThatStoppedReadingCannotHoldUpTheErrorReportAtTheEnd) {
  TempHome home;
  home.Write("aktlied.gat", "lied" + std::string(44, ' '));
  home.Write("lied.git", " 7  0  0  0  0      1/4  1 0 0 0 0 3");
  // The save on the way out fails: the error box, then its report.
  std::filesystem::create_directory(home.Path() + "/lied.git.neu");
  home.Write("lied.git.neu/keep", "x");
  PtyProgram program(home.Path());
  ASSERT_TRUE(program.ReadUntilQuiet()) << "no first screen";
  program.Send(kAltE);
  StopReadingAndFillTheTerminal(program);
  kill(program.Pid(), SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(seconds(10), /*read=*/false)) << "hangs on its terminal";
  ASSERT_TRUE(WIFEXITED(program.Status()));
  EXPECT_EQ(WEXITSTATUS(program.Status()), 1);
  EXPECT_EQ(home.Read("lied.git"), " 7  0  0  0  0      1/4  1 0 0 0 0 3");
}

// Esc at the menu and "Ja" on the quit question; true when the program
// then ended.
bool QuitByTheQuestion(PtyProgram& program) {
  if (!program.ReadUntilQuiet()) return false;
  program.Send(kEsc);
  program.Send("\r");  // Ja
  return program.WaitForEnd(seconds(10));
}

TEST(Terminal, ExitLeavesTheCursorShapeAloneWhenTheProgramNeverChangedIt) {
  TempHome home;
  PtyProgram program(home.Path());
  ASSERT_TRUE(QuitByTheQuestion(program));
  ASSERT_TRUE(WIFEXITED(program.Status()));
  EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
  EXPECT_EQ(LastCursorShape(program.Output()), std::string::npos) << "a cursor shape was sent";
}

// In a text field the cursor's shape shows the mode: an underline while
// typing overwrites, a block once Ins has switched inserting on. Every way
// out puts the user's own shape back (DECSCUSR 0, not the fixed block that
// xterm's description names): the end by the question, a signal that ends
// the program, a crash.
TEST(Terminal, TheCursorShowsTheModeAndEveryEndPutsTheUsersShapeBack) {
  struct Case {
    const char* what;
    int signal;  // 0: ended by the question
  };
  for (const Case c : {Case{"quit", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGSEGV", SIGSEGV}}) {
    SCOPED_TRACE(c.what);
    TempHome home;
    PtyProgram program(home.Path(), NoCoreFiles);
    ASSERT_TRUE(program.ReadUntilQuiet()) << "no first screen";
    program.Send(kAltD);
    program.Send("\r");  // Lied hinzufügen: its name field is being edited
    const std::string& out = program.Output();
    const std::size_t overwrite = out.rfind("\x1b[3 q");
    ASSERT_NE(overwrite, std::string::npos) << "no underline while overwriting";
    program.Send(kIns);
    const std::size_t insert = out.rfind("\x1b[1 q");
    ASSERT_NE(insert, std::string::npos) << "no block while inserting";
    EXPECT_GT(insert, overwrite);
    program.Send(kIns);
    EXPECT_GT(out.rfind("\x1b[3 q"), insert) << "no underline once overwriting again";
    if (c.signal == 0) {
      program.Send(kEsc);  // the dialog closes
      ASSERT_TRUE(QuitByTheQuestion(program));
    } else {
      kill(program.Pid(), c.signal);
      ASSERT_TRUE(program.WaitForEnd(seconds(10))) << "still running";
    }
    const std::size_t last = LastCursorShape(out);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(out.compare(last, 5, "\x1b[0 q"), 0) << "the last shape sent is not the user's";
    ExpectTerminalRestored(program);
  }
}

// True when the bytes hold a control sequence that places or moves the
// cursor (CSI ... H, f, A-D, d, G).
bool MovesTheCursor(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                  bytes[end] == ';' || bytes[end] == '?')) {
      ++end;
    }
    if (end < bytes.size() && std::string("HfABCDdG").find(bytes[end]) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(Terminal, ExitLeavesTheCursorWhereTheShellHadIt) {
  // Leaving the alternate screen puts the cursor back below the shell's
  // last line; a move after that would leave the prompt somewhere else.
  TempHome home;
  PtyProgram program(home.Path());
  ASSERT_TRUE(QuitByTheQuestion(program));
  const std::string& out = program.Output();
  const std::size_t back = out.rfind("\x1b[?1049l");
  ASSERT_NE(back, std::string::npos);
  EXPECT_FALSE(MovesTheCursor(out.substr(back))) << "cursor moved after the alternate screen ended";
}

std::string Flood() {
  return std::string(50, '\xff');
}

TEST(RefusedInput, AFloodDoesNotHoldUpASignal) {
  TempHome home;
  PtyProgram program(home.Path());
  ASSERT_TRUE(program.ReadUntilQuiet());
  program.Send(Flood());
  kill(program.Pid(), SIGTERM);
  // Fifty standard beeps would take 22 seconds.
  ASSERT_TRUE(program.WaitForEnd(seconds(5))) << "the signal waits for the beeps";
  ASSERT_TRUE(WIFEXITED(program.Status()));
  EXPECT_EQ(WEXITSTATUS(program.Status()), 128 + SIGTERM);
}

TEST(RefusedInput, TheKeysBehindAFloodAreHandledAtOnce) {
  TempHome home;
  PtyProgram program(home.Path());
  ASSERT_TRUE(program.ReadUntilQuiet());
  program.Send(Flood());
  const std::string& out = program.Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1) << "one beep for the burst";
  program.Send(kEsc);
  program.Send("\r");
  ASSERT_TRUE(program.WaitForEnd(seconds(5))) << "the quit question came late";
  ASSERT_TRUE(WIFEXITED(program.Status()));
  EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
}

TEST(FileSizeLimit, IsADiskFullErrorAndTheArchiveStaysAsItWas) {
  TempHome home;
  // 21 entries: 1008 bytes, and the limit of `ulimit -f 1` cuts the 22nd.
  std::string archive;
  for (int i = 0; i < 21; ++i) archive += "lied" + std::string(44, ' ');
  home.Write("liedarch.gat", archive);
  PtyProgram program(home.Path(), [] {
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(program.ReadUntilQuiet());
  program.Send(kAltD);
  program.Send("\r");  // Lied hinzufügen
  program.Send("neu");
  program.Send(kF8);
  program.Send("text");
  program.Send(kF8);
  // The error box may wait for a key.
  for (int i = 0; i < 20 && !program.WaitForEnd(seconds(1)); ++i) program.Send(" ");
  ASSERT_TRUE(WIFEXITED(program.Status())) << "died of signal " << WTERMSIG(program.Status());
  EXPECT_EQ(WEXITSTATUS(program.Status()), 1);
  EXPECT_NE(program.Output().find("Fehlercode :   61"), std::string::npos)
      << program.Output().substr(program.Output().size() > 300 ? program.Output().size() - 300 : 0);
  EXPECT_EQ(home.Read("liedarch.gat"), archive);
  ExpectTerminalRestored(program);
}

}  // namespace
}  // namespace zd::testing
