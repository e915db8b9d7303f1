// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the command line: each option, a folder, and what is refused.
#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/locale_text.h"

namespace zd::cli {
namespace {

// The argument lists leave out the program name. An empty error is required beside the three
// values, so a row fails if the parser finds the right action but complains as well. Options are
// tried before and after the folder because their position must not matter, and Help keeps a
// folder that was given with it.
TEST(CommandLine, OptionsAndFolder) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string directory;
    MouseChoice mouse;
  };
  // Both spellings of --setup put their value into the same directory field that a plain folder
  // uses. After "--" an argument is a folder even with a leading dash, and a lone "-" is a folder
  // without it.
  const Case cases[] = {
      {{}, Action::Run, "", MouseChoice::Auto},
      {{"lieder"}, Action::Run, "lieder", MouseChoice::Auto},
      {{"--help"}, Action::Help, "", MouseChoice::Auto},
      {{"-h"}, Action::Help, "", MouseChoice::Auto},
      {{"lieder", "--help"}, Action::Help, "lieder", MouseChoice::Auto},
      {{"--version"}, Action::Version, "", MouseChoice::Auto},
      {{"-V"}, Action::Version, "", MouseChoice::Auto},
      {{"--no-mouse"}, Action::Run, "", MouseChoice::Off},
      {{"-m", "lieder"}, Action::Run, "lieder", MouseChoice::Off},
      {{"lieder", "--mouse"}, Action::Run, "lieder", MouseChoice::On},
      {{"--mouse", "-m"}, Action::Run, "", MouseChoice::Off},  // the last one counts
      {{"--setup", "neu"}, Action::Setup, "neu", MouseChoice::Auto},
      {{"--setup=neu"}, Action::Setup, "neu", MouseChoice::Auto},
      {{"--", "-m"}, Action::Run, "-m", MouseChoice::Auto},  // a folder named -m
      {{"-"}, Action::Run, "-", MouseChoice::Auto},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    // The whole argument list goes into each failure message, since the loop runs on after a
    // failed row and the row would otherwise be unknown.
    const std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << args;
    EXPECT_EQ(line.directory, c.directory) << args;
    EXPECT_EQ(line.mouse, c.mouse) << args;
    EXPECT_EQ(line.error, "") << args;
  }
}

// A fault wins over a later --help, as the "-x" row shows. The value of --setup counts as the one
// folder allowed, so "lieder --setup neu" reports "neu" as one too many, and an empty value after
// "=" is the same fault as none.
TEST(CommandLine, MisuseSaysWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unbekannte Option: --bogus"},
      {{"-x", "--help"}, "unbekannte Option: -x"},
      {{"lieder", "--maus"}, "unbekannte Option: --maus"},
      {{"a", "b"}, "zu viele Verzeichnisse: b"},
      {{"--setup"}, "--setup braucht ein Verzeichnis"},
      {{"--setup="}, "--setup braucht ein Verzeichnis"},
      {{"lieder", "--setup", "neu"}, "zu viele Verzeichnisse: neu"},
      {{"--setup", "a", "b"}, "zu viele Verzeichnisse: b"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Misuse) << testing::PrintToString(c.args);
    // The message is compared whole, so a change of its wording has to be made here too.
    EXPECT_EQ(line.error, c.error) << testing::PrintToString(c.args);
  }
}

// The second argument has the form of the STY variable that GNU screen sets for its session. Null
// and empty both count as being outside a session; inside one, Auto gives way but an explicit On
// does not.
TEST(CommandLine, MouseStaysOffInsideGnuScreenUnlessAskedFor) {
  EXPECT_TRUE(WantsMouse(MouseChoice::Auto, nullptr));
  EXPECT_TRUE(WantsMouse(MouseChoice::Auto, ""));
  EXPECT_FALSE(WantsMouse(MouseChoice::Auto, "12345.pts-0.host"));
  EXPECT_TRUE(WantsMouse(MouseChoice::On, "12345.pts-0.host"));
  EXPECT_FALSE(WantsMouse(MouseChoice::Off, nullptr));
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  // The comma in "-m," matters: a bare "-m" would also be found inside "--mouse" and "--no-mouse",
  // and the check would pass without the short option.
  for (const char* option :
       {"--no-mouse", "-m,", "--mouse", "--setup", "--help", "--version", "VERZEICHNIS"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // In the C locale it goes out in ASCII spelling.
  for (const char c : AsciiSpelling(usage))
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
}

// Every program of the suite names itself, then the copyright and the
// licence, in any locale.
TEST(CommandLine, VersionNamesProgramCopyrightAndLicence) {
  for (const char* program :
       {"ziridavi", "ziridavi-grafik", "ziridavi-sound", "ziridavi-drucker"}) {
    // The main program goes through the call without an argument, so that its default name is
    // tested too.
    const std::string text =
        std::string(program) == "ziridavi" ? VersionText() : VersionText(program);
    const std::string first = text.substr(0, text.find('\n'));
    // "NAME MAJOR.MINOR.PATCH"
    const std::string prefix = std::string(program) + " ";
    // rfind from position 0 matches at the very start or not at all. It is an ASSERT because the
    // substr below throws when the line is shorter than the prefix.
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const std::string version = first.substr(prefix.size());
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << first;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << first;
    // Two dots and nothing but digits still let an empty part through: "1..2" passes both checks
    // above and fails here, while "1.2.3" passes.
    EXPECT_TRUE(!version.empty() && version.front() != '.' && version.back() != '.' &&
                version.find("..") == std::string::npos)
        << first;
    EXPECT_NE(text.find("\nCopyright (C) 2026 The ziridavi developers\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("GPL-3.0-or-later"), std::string::npos) << text;
    EXPECT_NE(text.find("KEINE GARANTIE"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    // The cast in the loop is needed where char is signed: the byte 0xC3 would be -61 there and
    // pass as less than 0x80.
    for (const char c : AsciiSpelling(text))
      EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
  }
}

TEST(CommandLine, UsageSaysWhichModulesTheMenuStartsWithoutASetUp) {
  const std::string usage = UsageText();
  for (const char* module : {"ziridavi-grafik", "ziridavi-sound", "ziridavi-drucker"}) {
    EXPECT_NE(usage.find(module), std::string::npos) << module;
  }
}

// Entering a folder changes the working directory of the whole test process, so the fixture notes
// it before a test and restores it afterwards.
class HomeDirectory : public testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // Process number and test name keep test runs at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("zd-cli-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The test may still stand inside dir_, so it steps out before the folder is deleted; later
    // tests would otherwise start in a folder that is gone.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

TEST_F(HomeDirectory, EntersAFolderAndRefusesWhatIsNone) {
  std::ofstream(dir_ / "datei") << "x";
  std::string why;
  EXPECT_FALSE(EnterHomeDirectory((dir_ / "fehlt").string(), &why));
  EXPECT_EQ(why, (dir_ / "fehlt").string() + ": Verzeichnis gibt es nicht");
  EXPECT_FALSE(EnterHomeDirectory((dir_ / "datei").string(), &why));
  EXPECT_EQ(why, (dir_ / "datei").string() + ": ist kein Verzeichnis");
  // A path below a plain file counts as missing; "ist kein Verzeichnis" is for a path that itself
  // names the file.
  EXPECT_FALSE(EnterHomeDirectory((dir_ / "datei" / "x").string(), &why));
  EXPECT_EQ(why, (dir_ / "datei" / "x").string() + ": Verzeichnis gibt es nicht");
  EXPECT_EQ(std::filesystem::current_path(), old_) << "a refused folder is not entered";

  std::filesystem::create_directory(dir_ / "lieder");
  EXPECT_TRUE(EnterHomeDirectory((dir_ / "lieder").string(), &why));
  // The system reports the working directory with links resolved, so the expected path is made
  // canonical, in case the temporary folder is reached through a link.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir_ / "lieder"));
}

}  // namespace
}  // namespace zd::cli
