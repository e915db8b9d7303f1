// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The message box and the question box on the test machine: their place,
// their texts and buttons, and the answers keys and clicks give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "screenkit/kit.h"

namespace zd {
namespace {

using headless::ScriptEnded;

// gtest builds this fixture anew for each test. The constructor fills the desktop with one known
// cell, so a test can tell it from the box and its shadow. A test queues keys and clicks in
// m.input first, since a box keeps waiting until one of them closes it, and then reads the outcome
// from m.screen and the kit.
class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() : m("home"), kit(m.platform) {
    kit.KitInit();
    kit.WindowStackInit();
    kit.DialogColours(1);
    kit.ShadeScreen(Colour(Fore::LightBlue, Back::Blue));
  }

  std::vector<Cell> Cells() const {
    std::vector<Cell> out;
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) out.push_back(m.screen.Get(r, c));
    }
    return out;
  }
  std::string Text(int row, int col, int count) const { return m.screen.Text(row, col, count); }
  uint8_t Attr(int row, int col) const { return m.screen.Attr(row, col); }
  // True when the box took every key of the script; the release of a last
  // click may stay behind. Clears the script for the next case.
  bool ScriptUsedUp() {
    const auto& script = m.input.script;
    const bool used = script.empty() ||
                      (script.size() == 1 && script.front().type == headless::ScriptStep::Type::Up);
    // The result is settled before this line because script refers to the very container being
    // emptied. A release left in it would be the first input of the next case.
    m.input.script.clear();
    return used;
  }

  // Members are built in order of declaration, and kit is built from m.platform, so m has to stand
  // first.
  headless::HeadlessMachine m;
  Kit kit;
};

const std::string kLine20 = "zwanzig Zeichen lang";
const std::string kLine10 = "zehn lang!";

TEST_F(MessageBoxTest, OkBoxStandsCentredWithTitleLinesAndButton) {
  ASSERT_EQ(kLine20.size(), 20u);
  ASSERT_EQ(kLine10.size(), 10u);
  kit.settings.messageTitle = " Fehler ";
  // Nothing is queued, so the box draws itself and the script ends while it waits. The exception
  // leaves the box on the screen for the checks below. Its left column is (80 - 32) / 2 = 24.
  EXPECT_THROW(kit.MessageOk(kLine20, kLine10), ScriptEnded);
  // 32 wide at columns 24-55, rows 7-17, double frame in the dialog colour.
  EXPECT_EQ(m.screen.Get(7, 24), (Cell{0xC9, 0x7F}));
  EXPECT_EQ(m.screen.Get(7, 55), (Cell{0xBB, 0x7F}));
  EXPECT_EQ(m.screen.Get(17, 24), (Cell{0xC8, 0x7F}));
  EXPECT_EQ(m.screen.Get(17, 55), (Cell{0xBC, 0x7F}));
  // The shadow starts one row below the top edge, so the desktop shading still shows beside row 7.
  EXPECT_EQ(m.screen.Get(7, 56), (Cell{0xB1, 0x19}));
  EXPECT_EQ(Attr(8, 56), Colour(Fore::LightGrey, Back::Black));  // shadow
  // Title row filled across the inside, the title centred on it.
  EXPECT_EQ(Text(8, 25, 30), std::string(11, ' ') + " Fehler " + std::string(11, ' '));
  for (int c = 25; c <= 54; ++c) EXPECT_EQ(Attr(8, c), Colour(Fore::White, Back::Green)) << c;
  // Lines centred on box rows 3 and 4, the rest of the inside in its colour.
  EXPECT_EQ(Text(10, 30, 20), kLine20);
  // Both lines are centred over the full width: 24 + (32 - 20) / 2 = 30 and 24 + (32 - 10) / 2 =
  // 35.
  EXPECT_EQ(Text(11, 35, 10), kLine10);
  EXPECT_EQ(Text(11, 25, 10), std::string(10, ' '));
  EXPECT_EQ(Attr(10, 30), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Attr(12, 25), Colour(Fore::Black, Back::LightGrey));
  EXPECT_EQ(Attr(16, 54), Colour(Fore::Black, Back::LightGrey));
  // The button on box row 7, 12 columns right of the left frame.
  EXPECT_EQ(Text(14, 36, 8), "   Ok   ");
  EXPECT_EQ(Attr(14, 36), Colour(Fore::Black, Back::Green));
  // Three blanks precede the text, so column 39 holds the O, the letter that answers to Alt.
  EXPECT_EQ(Attr(14, 39), Colour(Fore::Yellow, Back::Green));
  EXPECT_EQ(Text(15, 37, 8), std::string(8, '\xDF'));
}

TEST_F(MessageBoxTest, OkBoxGrowsWithItsLongerLine) {
  const std::string line(40, 'x');
  EXPECT_THROW(kit.MessageOk("kurz", line), ScriptEnded);
  // 46 wide: columns 17-62.
  EXPECT_EQ(m.screen.Get(7, 17).ch, 0xC9);
  EXPECT_EQ(m.screen.Get(7, 62).ch, 0xBB);
  // The same sums with the wider box: 17 + (46 - 40) / 2 = 20 for the long line and 17 + (46 - 4)
  // / 2 = 38 for the short one.
  EXPECT_EQ(Text(11, 20, 40), line);
  EXPECT_EQ(Text(10, 38, 4), "kurz");
  EXPECT_EQ(Text(14, 36, 8), "   Ok   ");  // 46 / 2 - 4 = 19 columns in
}

TEST_F(MessageBoxTest, OkBoxClosesOnEnterEscHotkeyOrClickAndRestoresTheScreen) {
  struct Case {
    const char* what;
    std::function<void(headless::HeadlessInput&)> script;
    // What LastKey must report afterwards. Alt+O and a click count as the button's own key, Enter;
    // only Esc itself is reported as Esc.
    uint16_t lastKey;
  };
  const Case cases[] = {
      {"Enter", [](auto& in) { in.Key(keys::kEnter); }, keys::kEnter},
      {"Esc", [](auto& in) { in.Key(keys::kEsc); }, keys::kEsc},
      {"Alt+O", [](auto& in) { in.Key(keys::AltKey('o')); }, keys::kEnter},
      {"click on the button", [](auto& in) { in.Click(14, 40); }, keys::kEnter},
      {"other keys and clicks wait",
       [](auto& in) {
         // None of these five may close the box. If one did, the steps after it would stay in the
         // script and ScriptUsedUp would be false.
         in.Type("x");
         in.Key(keys::kTab);
         in.Key(keys::kF8);
         in.Click(10, 30);
         in.Click(1, 1);
         in.Key(keys::kEsc);
       },
       keys::kEsc},
  };
  for (const Case& c : cases) {
    // The assignment replaces the settings as a whole, so the dialog colours are chosen again
    // after it.
    kit.settings = KitSettings{};
    kit.DialogColours(1);
    // The field spans row 10, where the last case clicks at column 30. If the box still heeded
    // desktop fields, that click would read as Esc and close it too early.
    kit.AddMouseField(10, 1, 1, 80, keys::kEsc);  // under the box: not the box's
    // The passes share one kit and each adds another field, so the count to compare with is taken
    // anew.
    const int fields = kit.MouseFieldCount();
    const std::vector<Cell> before = Cells();
    const KitSettings settingsBefore = kit.settings;
    c.script(m.input);
    kit.MessageOk(kLine20, kLine10);
    EXPECT_TRUE(ScriptUsedUp()) << c.what;
    EXPECT_EQ(kit.LastKey(), c.lastKey) << c.what;
    EXPECT_TRUE(Cells() == before) << c.what;
    EXPECT_EQ(kit.OpenWindowCount(), 0) << c.what;
    EXPECT_EQ(kit.MouseFieldCount(), fields) << c.what;
    EXPECT_EQ(kit.settings.inputMarkColour, settingsBefore.inputMarkColour) << c.what;
    EXPECT_EQ(kit.settings.buttonColour, settingsBefore.buttonColour) << c.what;
    EXPECT_EQ(kit.settings.messageTitle, settingsBefore.messageTitle) << c.what;
  }
}

TEST_F(MessageBoxTest, QuestionBoxShowsItsTitleAndThreeButtons) {
  EXPECT_THROW(kit.MessageYesNoCancel("Programmende", " 'XKORDELA' ", " wirklich beenden ? "),
               ScriptEnded);
  // 40 wide at columns 20-59.
  EXPECT_EQ(m.screen.Get(7, 20).ch, 0xC9);
  EXPECT_EQ(m.screen.Get(7, 59).ch, 0xBB);
  EXPECT_EQ(Text(8, 34, 12), "Programmende");
  EXPECT_EQ(Attr(8, 21), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Text(10, 34, 12), " 'XKORDELA' ");
  EXPECT_EQ(Text(11, 30, 20), " wirklich beenden ? ");
  // Buttons at 3, 14 and 25 columns right of the left frame.
  EXPECT_EQ(Text(14, 23, 8), "   Ja   ");
  EXPECT_EQ(Text(14, 34, 8), "  Nein  ");
  EXPECT_EQ(Text(14, 45, 11), "  Abbruch  ");
  // The hot letters follow the blanks of their texts: 23 + 3 = 26, 34 + 2 = 36, 45 + 2 = 47. They
  // are yellow on the current button too, so the checks for the current button look one column
  // further right.
  EXPECT_EQ(Attr(14, 26), Colour(Fore::Yellow, Back::Green));
  EXPECT_EQ(Attr(14, 36), Colour(Fore::Yellow, Back::Green));
  EXPECT_EQ(Attr(14, 47), Colour(Fore::Yellow, Back::Green));
  // Ja is current: its text is white; the others are black.
  EXPECT_EQ(Attr(14, 27), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Attr(14, 37), Colour(Fore::Black, Back::Green));
  EXPECT_EQ(Attr(14, 48), Colour(Fore::Black, Back::Green));
}

TEST_F(MessageBoxTest, TabShowsTheNextButtonAsCurrent) {
  // The script ends after this one key, which leaves the box open with Nein current.
  m.input.Key(keys::kTab);
  EXPECT_THROW(kit.MessageYesNoCancel("Frage", "eins", "zwei"), ScriptEnded);
  EXPECT_EQ(Attr(14, 27), Colour(Fore::Black, Back::Green));
  EXPECT_EQ(Attr(14, 37), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Attr(14, 48), Colour(Fore::Black, Back::Green));
}

TEST_F(MessageBoxTest, QuestionBoxAnswers) {
  struct Case {
    const char* what;
    std::function<void(headless::HeadlessInput&)> script;
    // 1 is Ja, 2 is Nein, and 0 is both Abbruch and Esc. Only lastKey tells those two apart.
    int answer;
    uint16_t lastKey;
  };
  // The click on Nein goes to row 15, the button's shadow row, which answers like the button
  // itself.
  const Case cases[] = {
      {"Enter", [](auto& in) { in.Key(keys::kEnter); }, 1, keys::kEnter},
      {"Tab Enter",
       [](auto& in) {
         in.Key(keys::kTab);
         in.Key(keys::kEnter);
       },
       2, keys::kEnter},
      {"Tab Tab Enter",
       [](auto& in) {
         in.Key(keys::kTab);
         in.Key(keys::kTab);
         in.Key(keys::kEnter);
       },
       0, keys::kEnter},
      {"Tab wraps to Ja",
       [](auto& in) {
         // From Ja the answers run 1, 2, 0 and back to 1, so three steps come full circle.
         for (int i = 0; i < 3; ++i) in.Key(keys::kTab);
         in.Key(keys::kEnter);
       },
       1, keys::kEnter},
      {"Shift-Tab wraps to Abbruch",
       [](auto& in) {
         in.Key(keys::kShiftTab);
         in.Key(keys::kEnter);
       },
       0, keys::kEnter},
      {"Esc", [](auto& in) { in.Key(keys::kEsc); }, 0, keys::kEsc},
      {"Esc after Tab",
       [](auto& in) {
         // Esc gives 0 whatever button is current; here Nein would have given 2.
         in.Key(keys::kTab);
         in.Key(keys::kEsc);
       },
       0, keys::kEsc},
      {"Alt+J", [](auto& in) { in.Key(keys::AltKey('j')); }, 1, keys::kEnter},
      {"Alt+N", [](auto& in) { in.Key(keys::AltKey('n')); }, 2, keys::kEnter},
      {"Alt+A", [](auto& in) { in.Key(keys::AltKey('a')); }, 0, keys::kEnter},
      {"click on Ja", [](auto& in) { in.Click(14, 25); }, 1, keys::kEnter},
      {"click on Nein", [](auto& in) { in.Click(15, 40); }, 2, keys::kEnter},
      {"click on Abbruch", [](auto& in) { in.Click(14, 50); }, 0, keys::kEnter},
      {"Down does not move",
       [](auto& in) {
         in.Key(keys::kDown);
         in.Key(keys::kRight);
         in.Key(keys::kEnter);
       },
       1, keys::kEnter},
      {"click beside the buttons waits",
       [](auto& in) {
         // Ja covers columns 23-30 with its shadow in 31, and Nein starts at 34, so column 32 lies
         // between them. Row 9 is the empty row under the title.
         in.Click(14, 32);
         in.Click(9, 40);
         in.Key(keys::AltKey('n'));
       },
       2, keys::kEnter},
  };
  for (const Case& c : cases) {
    const std::vector<Cell> before = Cells();
    c.script(m.input);
    EXPECT_EQ(kit.MessageYesNoCancel("Frage", "eins", "zwei"), c.answer) << c.what;
    EXPECT_EQ(kit.LastKey(), c.lastKey) << c.what;
    EXPECT_TRUE(ScriptUsedUp()) << c.what;
    EXPECT_TRUE(Cells() == before) << c.what;
    // No field was added to the desktop, so any field counted here would be one the box left
    // behind.
    EXPECT_EQ(kit.MouseFieldCount(), 0) << c.what;
  }
}

}  // namespace
}  // namespace zd
