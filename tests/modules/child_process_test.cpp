// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A helper program started by a module dies with the module, whether the
// module is killed outright (the helper gets its death signal) or crashes
// (the crash handler kills the helper's whole process group, also what the
// helper started itself).
#include "modules/score/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/emergency_cleanup.h"
#include "platform/terminal/signals.h"

namespace zd::score {
namespace {

// How a process ended, as a waitpid status reads.
std::string Ending(int status) {
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

class ChildProcessEnd : public ::testing::Test {
 protected:
  // The test stands where the module's parent stands, and takes the
  // module's orphans, so that it sees how each of them ended.
  ChildProcessEnd() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~ChildProcessEnd() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

  // Forks the "module": it starts `script` under sh as its helper, hands
  // the first line the helper prints (a process id) to the test, then does
  // `then`. Returns the module's pid; *helperPid is the printed id.
  pid_t StartModule(const std::string& script, void (*then)(), pid_t* helperPid) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t module = ::fork();
    if (module == 0) {
      ::close(report[0]);
      ChildProcess helper;
      std::string why;
      if (!helper.Start("/bin/sh", {"sh", "-c", script}, {"PATH=/usr/bin:/bin"}, "/", &why))
        ::_exit(2);
      while (helper.Output().find('\n') == std::string::npos) {
        if (helper.Wait(std::chrono::milliseconds(100))) ::_exit(3);
      }
      const std::string line = helper.Output().substr(0, helper.Output().find('\n') + 1);
      if (::write(report[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        ::_exit(4);
      then();
      ::_exit(5);
    }
    ::close(report[1]);
    std::string line;
    char c = 0;
    while (::read(report[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(report[0]);
    *helperPid = line.empty() ? -1 : std::stoi(line);
    return module;
  }
  // How `pid` ended: waits for it, keeping what else of the test's
  // children and orphans ends meanwhile for later questions.
  std::string EndingOf(pid_t pid) {
    while (ended_.count(pid) == 0) {
      int status = 0;
      const pid_t gone = ::waitpid(-1, &status, 0);
      if (gone > 0) {
        ended_[gone] = status;
      } else if (errno != EINTR) {
        return "not a process of the test's";
      }
    }
    return Ending(ended_[pid]);
  }

 private:
  std::map<pid_t, int> ended_;
};

TEST_F(ChildProcessEnd, AModuleKilledOutrightTakesItsHelperWithIt) {
  pid_t helper = -1;
  const pid_t module = StartModule(
      "echo $$; exec sleep 60", [] { ::pause(); }, &helper);
  ASSERT_GT(helper, 0);
  ::kill(module, SIGKILL);
  EXPECT_EQ(EndingOf(module), "signal 9");
  // Without its death signal the helper would sleep on and end by itself.
  EXPECT_EQ(EndingOf(helper), "signal 9");
}

TEST_F(ChildProcessEnd, AModuleThatCrashesTakesWhatItsHelperStartedWithIt) {
  pid_t grandchild = -1;
  const pid_t module = StartModule(
      "sleep 60 & echo $!; wait",
      [] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        terminal::SignalWatcher watcher;
        ::raise(SIGSEGV);
      },
      &grandchild);
  ASSERT_GT(grandchild, 0);
  EXPECT_EQ(EndingOf(module), "signal 11");
  // The helper's own child gets no death signal of the module: only the
  // kill of the whole group reaches it.
  EXPECT_EQ(EndingOf(grandchild), "signal 9");
}

// A module stuck where it never looks at the signal flag (libcups asking a
// server again and again): an ending signal still ends it after its grace
// time, with the helper and the temporary folder gone.
TEST_F(ChildProcessEnd, AModuleStuckInsideALibraryEndsAfterTheGraceTimeAndCleansUp) {
  char pattern[] = "/tmp/ziridavi-stuck-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  static std::string folder;
  folder = pattern;
  { std::ofstream(folder + "/score.ly") << "\\score {}"; }
  pid_t helper = -1;
  const pid_t module = StartModule(
      "echo $$; exec sleep 60",
      [] {
        terminal::SignalWatcher watcher;
        terminal::SignalWatcher::EndAfterGrace();
        const NotedTemporaryFolder noted(folder);
        std::ofstream(folder + "/ready") << "ready";
        // Busy for ten seconds, deaf to the flag; then it gives up by itself.
        for (int i = 0; i < 100; ++i) ::usleep(100'000);
        ::_exit(5);
      },
      &helper);
  ASSERT_GT(helper, 0);
  // The signal only once the handlers are there.
  for (int i = 0; i < 1000 && !std::filesystem::exists(folder + "/ready"); ++i) ::usleep(10'000);
  ::kill(module, SIGTERM);
  EXPECT_EQ(EndingOf(module), "exit 143");
  EXPECT_EQ(EndingOf(helper), "signal 9");
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::remove_all(folder);
}

// A crash takes the temporary folder with it too.
TEST_F(ChildProcessEnd, AModuleThatCrashesTakesItsTemporaryFolderWithIt) {
  for (const int crash : {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE}) {
    char pattern[] = "/tmp/ziridavi-crash-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    static std::string folder;
    static int signal;
    folder = pattern;
    signal = crash;
    { std::ofstream(folder + "/score.ly") << "\\score {}"; }
    pid_t helper = -1;
    const pid_t module = StartModule(
        "echo $$; exec sleep 60",
        [] {
          const rlimit noCore{0, 0};
          ::setrlimit(RLIMIT_CORE, &noCore);
          terminal::SignalWatcher watcher;
          const NotedTemporaryFolder noted(folder);
          ::raise(signal);
        },
        &helper);
    ASSERT_GT(helper, 0);
    EXPECT_EQ(EndingOf(module), "signal " + std::to_string(crash));
    EXPECT_EQ(EndingOf(helper), "signal 9");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "signal " << crash;
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace zd::score
