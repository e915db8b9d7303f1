// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The process as DOS: country from the locale, checking and chaining to
// modules.
#include "platform/terminal/terminal_dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zd::terminal {
namespace {

// Pins the country and error numbers with plain tables first, then with real files in a temporary
// folder. CheckModule and Chain report failures in the numbers StartError gives, such as 53 and
// 70. Chain is called just with targets that fail, since a successful exec would replace the test
// process.
TEST(TerminalDos, CountryFromTheFirstSetLocaleVariable) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int country;
  };
  // Earlier arguments win: "en_US" ahead of two "de_DE" gives 1, and "C" in lcAll hides a German
  // lang. de_AT and de_CH give 49 as de_DE does; with nothing set, or with "dk", the result is 1.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 49},
      {nullptr, nullptr, "en_US.UTF-8", 1},
      {"", "", "de_AT", 49},
      {"C", nullptr, "de_DE.UTF-8", 1},
      {nullptr, "de_CH.UTF-8", "en_GB", 49},
      {"en_US", "de_DE", "de_DE", 1},
      {nullptr, nullptr, nullptr, 1},
      {nullptr, nullptr, "dk", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountryFromLocale(c.lcAll, c.lcMessages, c.lang), c.country)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// Several errno values share a number: 53 for a path that leads nowhere, 70 for a file that cannot
// be run, 75 for the other two.
TEST(TerminalDos, StartErrorNumbers) {
  EXPECT_EQ(StartError(ENOENT), 53);
  EXPECT_EQ(StartError(ENOTDIR), 53);
  EXPECT_EQ(StartError(EACCES), 70);
  EXPECT_EQ(StartError(ENOEXEC), 70);
  EXPECT_EQ(StartError(EIO), 75);
  EXPECT_EQ(StartError(ELOOP), 75);
}

class ModuleFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zd_dos_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Make(const std::string& name, const std::string& text, mode_t mode) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is written before the
    // caller uses the path.
    std::ofstream(path) << text;
    // chmod sets the exact mode, whatever the umask.
    chmod(path.c_str(), mode);
    return path;
  }
  std::string dir_;
};

TEST_F(ModuleFiles, CheckModule) {
  TerminalDos dos(nullptr, nullptr, "");
  EXPECT_EQ(dos.CheckModule(Make("kordela3.pbc", "#!/bin/sh\n", 0755)), 0);
  EXPECT_EQ(dos.CheckModule(Make("kordela4.pbc", "#!/bin/sh\n", 0644)), 70);
  EXPECT_EQ(dos.CheckModule(dir_ + "/zivuvevu.pbc"), 53);
  EXPECT_EQ(dos.CheckModule(dir_), 70);  // a directory cannot be started
  // Only what Linux runs: a DOS program of that name is none.
  EXPECT_EQ(dos.CheckModule(Make("dos.pbc", std::string("MZ\x90\0\x03\0", 6), 0755)), 70);
  EXPECT_EQ(dos.CheckModule(Make("leer.pbc", "", 0755)), 70);
  EXPECT_EQ(dos.CheckModule("/bin/sh"), 0);
  // "plain" is a file, so the path fails with ENOTDIR, not ENOENT; both count as 53.
  EXPECT_EQ(dos.CheckModule(Make("plain", "", 0644) + "/below"), 53);
}

TEST_F(ModuleFiles, FailedChainRestoresFirstTakesTheTerminalBackAndReportsTheError) {
  std::string steps;
  TerminalDos dos([&steps] { steps += "restore "; }, [&steps] { steps += "retake "; }, "");
  EXPECT_EQ(dos.Chain(dir_ + "/missing.pbc", -1), 53);
  EXPECT_EQ(steps, "restore retake ");
  EXPECT_EQ(dos.Chain(Make("noexec.pbc", "#!/bin/sh\n", 0644), -1), 70);
  // Passes the check, but no program can run it.
  EXPECT_EQ(dos.Chain(Make("empty.pbc", "", 0755), -1), 70);
  // steps is never cleared, so three failed calls leave three pairs.
  EXPECT_EQ(steps, "restore retake restore retake restore retake ");
}

TEST_F(ModuleFiles, AFailedChainLeavesTheLocksDescriptorAsItWas) {
  TerminalDos dos(nullptr, nullptr, "");
  const int lock = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  EXPECT_EQ(dos.Chain(dir_ + "/missing.pbc", lock), 53);
  // Closed on the next exec again: nothing else this program starts may
  // keep the folder taken.
  EXPECT_EQ(fcntl(lock, F_GETFD), FD_CLOEXEC);
  // A variable left set would be inherited by programs started later.
  EXPECT_EQ(getenv(kHeldLockVariable), nullptr);
  close(lock);
}

TEST(TerminalDos, CurrentDirectoryIsTheProcesses) {
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  EXPECT_EQ(TerminalDos(nullptr, nullptr, "").CurrentDirectory(), buffer);
}

}  // namespace
}  // namespace zd::terminal
