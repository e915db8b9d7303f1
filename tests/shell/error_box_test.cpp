// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The error box stays on screen until the user answers it or five seconds
// pass, so that it is seen before the terminal is given back; after a
// hang-up nobody can see it and the program ends at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/error_handler.h"
#include "support/scenario.h"

namespace zd::testing {
namespace {

class ErrorBoxTest : public Scenario {
 protected:
  ErrorBoxTest() { WriteFile("aktlied.gat", "lied    " + std::string(40, ' ')); }
  bool BoxShown() const { return Text(11, 11, 23) == "  Fehler aufgetreten ! "; }
  // Alt+G with no graphics module: error 53. Returns the tick the box came.
  void StartMissingModule() {
    Key(keys::AltKey('g'));
    input().Then([this] { boxFrom = m().clock.now; });
  }
  Ticks boxFrom = 0;
};

TEST_F(ErrorBoxTest, WithoutAKeyTheBoxStaysFiveSeconds) {
  StartMissingModule();
  ASSERT_TRUE(Run());
  EXPECT_TRUE(BoxShown());
  EXPECT_GE(m().clock.now - boxFrom, kErrorBoxTicks);
  EXPECT_LE(m().clock.now - boxFrom, kErrorBoxTicks + 2);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.errorReport.find("Fehlercode :   53"), std::string::npos);
}

TEST_F(ErrorBoxTest, AKeyOrAClickEndsItAtOnce) {
  for (const bool click : {false, true}) {
    machine.emplace(home);
    StartMissingModule();
    input().Advance(20);
    if (click) {
      Click(20, 40);
    } else {
      Key(keys::kSpace);
    }
    Key(keys::kEsc);  // would be the next key; the program has ended before it
    ASSERT_TRUE(Run()) << click;
    EXPECT_TRUE(BoxShown()) << click;
    EXPECT_LT(m().clock.now - boxFrom, 30) << click;
    ASSERT_EQ(input().script.size(), 1u + (click ? 1u : 0u)) << click;
    EXPECT_EQ(input().script.back().key, keys::kEsc) << click;
  }
}

TEST_F(ErrorBoxTest, AfterAHangUpNothingWaitsForTheUser) {
  // The song saved on the hang-up cannot be written: a folder took its place.
  WriteFile("lied.git", "");
  Key(keys::AltKey('e'));
  input().Then([this] {
    std::filesystem::remove(Path("lied.git"));
    std::filesystem::create_directory(Path("lied.git"));
    boxFrom = m().clock.now;
  });
  input().HangUpNow();
  Key(keys::kSpace);  // no one is there to press it: it must stay unread
  ASSERT_TRUE(Run());
  EXPECT_TRUE(BoxShown());
  EXPECT_NE(outcome.errorReport.find("Fehler aufgetreten"), std::string::npos);
  EXPECT_LT(m().clock.now - boxFrom, 10);
  EXPECT_EQ(input().script.size(), 1u);
}

}  // namespace
}  // namespace zd::testing
