// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting up a song folder: links made, a user's own files left alone.
#include "cli/module_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zd::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets a root of its own with a "bin" folder standing in for the installed programs.
// That folder starts empty, so a test decides through MakeProgram which companions exist, and the
// song folders are made beside it.
class ModuleSetup : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("zd-setup-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    programs_ = root_ / "bin";
    fs::create_directories(programs_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Makes an executable companion program in the programs folder.
  void MakeProgram(const char* name) {
    const fs::path path = programs_ / name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its mode is set.
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected content
  // fails instead of throwing.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
  fs::path programs_;
};

TEST_F(ModuleSetup, CreatesTheFolderAndLinksEachModule) {
  // With the programs in place first, the report has no reason to say "fehlt", which is checked
  // below.
  for (const ModuleLink& module : kModuleLinks) MakeProgram(module.program);
  // Neither "neu" nor "lieder" exists yet, so the parent has to be created as well.
  const fs::path songs = root_ / "neu" / "lieder";

  const SetupResult result = SetUpModules(songs.string(), programs_.string());
  EXPECT_EQ(result.exitCode, 0) << result.error;
  ASSERT_TRUE(fs::is_directory(songs));
  for (const ModuleLink& module : kModuleLinks) {
    const fs::path link = songs / module.name;
    // is_symlink looks at the link itself, and the ASSERT stops the test before read_symlink would
    // throw on anything else.
    ASSERT_TRUE(fs::is_symlink(link)) << module.name;
    EXPECT_EQ(fs::read_symlink(link), programs_ / module.program);
    EXPECT_NE(
        result.report.find(link.string() + " -> " + (programs_ / module.program).string() + "\n"),
        std::string::npos)
        << result.report;
  }
  EXPECT_EQ(result.report.find("fehlt"), std::string::npos) << result.report;
  // The menu's names, each to its own program.
  EXPECT_EQ(fs::read_symlink(songs / "kordela4.pbc").filename(), "ziridavi-sound");

  // Run again: nothing changes, and it says so.
  const SetupResult again = SetUpModules(songs.string(), programs_.string());
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.report.find("schon verknüpft"), std::string::npos) << again.report;
}

// No companion program is made here. Two of the menu's names are already taken, one by a plain
// file and one by a link, and the free third name must still get its link.
TEST_F(ModuleSetup, LeavesTheUsersOwnModulesAlone) {
  const fs::path songs = root_ / "lieder";
  fs::create_directories(songs);
  std::ofstream(songs / "kordela3.pbc") << "mein eigenes Modul";
  // Because the link's target does not exist, a check that follows links would take the name for
  // free; the link itself has to be looked at.
  fs::create_symlink("/anderswo/sound", songs / "kordela4.pbc");  // dangling, still the user's

  const SetupResult result = SetUpModules(songs.string(), programs_.string());
  EXPECT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(Read(songs / "kordela3.pbc"), "mein eigenes Modul");
  EXPECT_EQ(fs::read_symlink(songs / "kordela4.pbc"), "/anderswo/sound");
  EXPECT_EQ(fs::read_symlink(songs / "zivuvevu.pbc"), programs_ / "ziridavi-drucker");
  EXPECT_NE(result.report.find((songs / "kordela3.pbc").string() + ": vorhanden, bleibt"),
            std::string::npos)
      << result.report;
  // The companion is not there (yet): linked all the same, and said.
  EXPECT_NE(result.report.find("ziridavi-drucker (Programm fehlt noch)"), std::string::npos)
      << result.report;
}

// The two refusals differ in exit code: 2 when the path names a plain file, 1 when the folder
// cannot be created, here because its parent is a file.
TEST_F(ModuleSetup, RefusesAFileWhereTheFolderShouldBe) {
  std::ofstream(root_ / "datei") << "x";
  const SetupResult result = SetUpModules((root_ / "datei").string(), programs_.string());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.error, (root_ / "datei").string() + ": ist kein Verzeichnis");
  // The file in the way must keep its content after the refusal.
  EXPECT_EQ(Read(root_ / "datei"), "x");

  const SetupResult below = SetUpModules((root_ / "datei" / "x").string(), programs_.string());
  EXPECT_EQ(below.exitCode, 1);
  EXPECT_NE(below.error.find("kann nicht angelegt werden"), std::string::npos) << below.error;
}

}  // namespace
}  // namespace zd::cli
