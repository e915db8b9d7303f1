// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The running program finds its own folder, and so the programs beside it:
// from the kernel's link, else from the path it was started by, else from
// an absolute argv[0]; never from the current folder.
#include "platform/terminal/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zd::terminal {
namespace {

class ProgramPathClues : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-path.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = std::filesystem::canonical(pattern).string();
    std::filesystem::create_directory(dir_ + "/suite");
    std::filesystem::create_directory(dir_ + "/lieder");
    for (const char* program : {"/suite/ziridavi-grafik", "/lieder/ziridavi-grafik"}) {
      std::ofstream(dir_ + program) << "#!/bin/sh\n";
      chmod((dir_ + program).c_str(), 0755);
    }
    // The module's name in a song folder, linked to the installed module.
    std::filesystem::create_symlink(dir_ + "/suite/ziridavi-grafik", dir_ + "/lieder/kordela3.pbc");
    std::filesystem::create_symlink(dir_ + "/suite/ziridavi-grafik", dir_ + "/self");
    ASSERT_NE(getcwd(before_, sizeof before_), nullptr);
    ASSERT_EQ(chdir((dir_ + "/lieder").c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(before_), 0);
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
  char before_[4096];
};

TEST_F(ProgramPathClues, FollowInTurnAndNeverGuessesTheCurrentFolder) {
  const std::string suite = dir_ + "/suite";
  const std::string self = dir_ + "/self";
  const std::string link = dir_ + "/lieder/kordela3.pbc";
  const std::string missing = dir_ + "/nothing";
  struct Case {
    const char* what;
    const char* selfLink;
    const char* startPath;
    const char* argv0;
    std::string folder;
  };
  const Case cases[] = {
      {"the kernel's link", self.c_str(), link.c_str(), "/bin/sh", suite},
      {"no /proc: the start path, its link resolved", missing.c_str(), link.c_str(), nullptr,
       suite},
      {"no /proc: a start path relative to the folder started in", missing.c_str(), "kordela3.pbc",
       nullptr, suite},
      {"no /proc, the start path gone: an absolute argv[0]", missing.c_str(), "/dev/fd/3/nothing",
       link.c_str(), suite},
      // A name alone is what a shell found in PATH; in the current folder
      // lies another program of that name.
      {"only a name in argv[0]", missing.c_str(), nullptr, "ziridavi-grafik", ""},
      {"a relative argv[0]", nullptr, "", "./ziridavi-grafik", ""},
      {"nothing at all", nullptr, nullptr, nullptr, ""},
      {"a start path that names a folder", missing.c_str(), suite.c_str(), nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramDirectoryFrom(c.selfLink, c.startPath, c.argv0), c.folder);
  }
}

TEST(ProgramPath, IsTheFolderOfTheRunningExecutable) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::path(dir).is_absolute()) << dir;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "platform_tests")) << dir;
}

}  // namespace
}  // namespace zd::terminal
