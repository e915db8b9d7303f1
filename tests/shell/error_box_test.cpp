// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The error box stays on screen until the user answers it or five seconds
// pass, so that it is seen before the terminal is given back; after a
// hang-up nobody can see it and the program ends at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The box's title is the title of the last notice, question or list shown
// ("" before any), centred in its top frame line; the box is as wide as its
// longest line, 23 characters, plus the frame.
TEST_F(ErrorBoxTest, TheBoxTakesTheTitleOfTheLastNoticeQuestionOrList) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::string title;
  };
  const Case cases[] = {
      {"nothing shown yet", {}, ""},
      {"the info notice", {keys::AltKey('i'), keys::kEnter}, "Info"},
      {"the question before the end", {keys::kEsc, keys::AltKey('n')}, "Programmende"},
      {"the archive's list",
       {keys::AltKey('d'), keys::CharKey('v'), keys::kEsc},
       " Lied auswählen "_cp},
  };
  WriteFile("liedarch.gat", "lied    " + std::string(40, ' '));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.emplace(home);
    for (const uint16_t key : c.keys) Key(key);
    StartMissingModule();
    ASSERT_TRUE(Run());
    ASSERT_TRUE(BoxShown());
    const int width = 25;
    const int col = 10 + (width - static_cast<int>(c.title.size())) / 2;
    if (!c.title.empty()) {
      EXPECT_EQ(m().screen.Text(10, col, static_cast<int>(c.title.size())), c.title);
    }
    EXPECT_EQ(m().screen.Attr(11, 10 + width - 1),
              Colour(Fore::Yellow, Back::Red));  // yellow on red
    EXPECT_NE(m().screen.Attr(11, 10 + width), Colour(Fore::Yellow, Back::Red));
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
