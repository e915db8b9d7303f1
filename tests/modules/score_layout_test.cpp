// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The score on the headless screen: heads, accidentals, ledger lines, note
// values, bar lines, and moving through a long song.
#include "modules/score/score_layout.h"

#include <clocale>

#include "modules/guitar_songs.h"
#include "modules/module_fixture.h"
#include "modules/score/score_screen.h"
#include "platform/terminal/glyphs.h"

namespace zd::testing {
namespace {

using score::kFirstSlotCol;
using score::kSlotWidth;

class ScoreLayoutTest : public ModuleScenario {
 protected:
  // The music of the fingerings, as the module reads it.
  static music::Music MusicOf(const std::vector<Griff>& griffe) {
    std::vector<FingeringEntry> table(griffe.size() + 2);
    const std::string bytes = SongBytes(griffe);
    for (std::size_t k = 0; k < griffe.size(); ++k) {
      table[k + 1] = DecodeEntry(bytes.substr(k * 36, 36));
    }
    return music::MusicOf(table, static_cast<int>(griffe.size()));
  }
  // Lays the song out and draws the screen with chord `cursor`.
  void Draw(const std::vector<Griff>& griffe, int cursor = 0) {
    music = MusicOf(griffe);
    layout = score::LayOut(music);
    kit.emplace(machine->platform);
    score::DrawScore(*kit, layout, music, cursor);
  }
  // The text at the slot of chord `index` on the row of a staff position
  // (odd: its own row; even: the row of the line above it).
  std::string At(int index, int position, int width = kSlotWidth - 1) const {
    const score::Slot& slot = layout.slots[static_cast<std::size_t>(index)];
    const int line = position % 2 == 1 ? position : position - 1;
    return Text(layout.RowOf(slot.system, line), slot.col, width);
  }
  std::string NumberRow(int index) const {
    const score::Slot& slot = layout.slots[static_cast<std::size_t>(index)];
    return Text(layout.NumberRow(slot.system), slot.col, kSlotWidth - 1);
  }
  std::string ValueRow(int index) const {
    const score::Slot& slot = layout.slots[static_cast<std::size_t>(index)];
    return Text(layout.SystemTop(slot.system) + layout.systemHeight - 1, slot.col, kSlotWidth - 1);
  }

  music::Music music;
  score::ScoreLayout layout;
  std::optional<Kit> kit;
};

TEST_F(ScoreLayoutTest, AChordShowsEveryNoteOnItsLineOrSpaceWithItsSign) {
  // E4 on the bottom line, the D-flat in the space below it, G-sharp on the
  // second line, the C5 in the third space.
  Draw({{{19, 20, 17, 14}, {" ", "b", "#", " "}, "1/4"}});
  EXPECT_EQ(At(0, 19), "b─•▄");
  EXPECT_EQ(At(0, 17), "─#•─");
  EXPECT_EQ(At(0, 13), "──▄─");  // position 14 hangs under the line of 13
  EXPECT_EQ(At(0, 15), "────");  // the middle line has no note
  EXPECT_EQ(NumberRow(0), "1   ");
  EXPECT_EQ(ValueRow(0), "1/4 ");
  // Only the five staff lines: no ledger rows above or below.
  EXPECT_EQ(layout.topLine, 11);
  EXPECT_EQ(layout.bottomLine, 19);
  // Clef, octave sign and time on the first system.
  EXPECT_EQ(Text(layout.RowOf(0, 17), 1, 5), "─§─4─");
  EXPECT_EQ(Text(layout.RowOf(0, 13), 1, 5), "───4─");
  EXPECT_EQ(Text(layout.SystemTop(0) + layout.systemHeight - 1, 2, 1), "8");
}

TEST_F(ScoreLayoutTest, LedgerLinesAboveAndBelowReachTheNoteAndNoFurther) {
  Draw({{{7}, {" "}, "1/4"}, {{26}, {"#"}, "1/4"}, {{10}, {" "}, "1/4"}, {{20}, {" "}, "1/4"}});
  EXPECT_EQ(layout.topLine, 7);
  EXPECT_EQ(layout.bottomLine, 25);
  // C6 on the second ledger line above.
  EXPECT_EQ(At(0, 7), " ─•─");
  EXPECT_EQ(At(0, 9), " ───");
  EXPECT_EQ(At(1, 7), "    ");
  // E-sharp 3 hangs under the third ledger line below.
  EXPECT_EQ(At(1, 21), " ───");
  EXPECT_EQ(At(1, 23), " ───");
  EXPECT_EQ(At(1, 25), " #▄─");
  EXPECT_EQ(At(0, 21), "    ");
  // G5 over the top line and D4 under the bottom line need no ledger line.
  EXPECT_EQ(At(2, 9), "  ▄ ");
  EXPECT_EQ(At(3, 19), "──▄─");
  EXPECT_EQ(At(3, 21), "    ");
}

TEST_F(ScoreLayoutTest, EveryNoteValueStandsUnderItsFingering) {
  Draw({{{15}, {" "}, "1/1"},
        {{15}, {" "}, "1/2"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/8"},
        {{15}, {" "}, "1/16"},
        {{15}, {" "}, "1/32"},
        {{15}, {" "}, ""}});
  const char* values[] = {"1/1 ", "1/2 ", "1/4 ", "1/8 ", "1/16", "1/32", "1/4*"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ValueRow(i), values[i]);
  }
}

TEST_F(ScoreLayoutTest, BarLinesFollowFourQuartersAndANoteOverOneIsTiedAcrossIt) {
  // Four quarters, a bar; three quarters and a half that reaches a quarter
  // over the bar: it stands before the line and, tied, after it; a quarter
  // and a half fill that bar; an eighth ends the song.
  Draw({{{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/4"},
        {{15, 18}, {"#", " "}, "1/2"},
        {{15}, {" "}, "1/4"},
        {{15}, {" "}, "1/2"},
        {{15}, {" "}, "1/8"}});
  struct Expected {
    int chord;
    bool tiedIn;
    bool barAfter;
  };
  const std::vector<Expected> parts = {{0, false, false}, {1, false, false}, {2, false, false},
                                       {3, false, true},  {4, false, false}, {5, false, false},
                                       {6, false, false}, {7, false, true},  {7, true, false},
                                       {8, false, false}, {9, false, true},  {10, false, true}};
  ASSERT_EQ(layout.drawn.size(), parts.size());
  int col = kFirstSlotCol;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const score::Drawn& part = layout.drawn[i];
    EXPECT_EQ(part.chord, parts[i].chord);
    EXPECT_EQ(part.tiedIn, parts[i].tiedIn);
    EXPECT_EQ(part.barAfter, parts[i].barAfter);
    EXPECT_EQ(part.col, col);
    col += kSlotWidth + (part.barAfter ? score::kBarWidth : 0);
    const std::string after = Text(layout.RowOf(part.system, 15), part.col + kSlotWidth, 1);
    const bool last = i + 1 == parts.size();
    EXPECT_EQ(after, !parts[i].barAfter ? "─" : last ? "╫" : "┼");
    if (parts[i].barAfter && !last) {
      EXPECT_EQ(Text(layout.RowOf(part.system, 11), part.col + kSlotWidth, 1), "┬");
      EXPECT_EQ(Text(layout.RowOf(part.system, 19), part.col + kSlotWidth, 1), "┴");
    }
  }
  // The half before the bar line with its number, sign and value; after it
  // the tie signs before the heads and under them, no number.
  const score::Drawn& tied = layout.drawn[8];
  const int top = layout.SystemTop(tied.system);
  const int bottom = top + layout.systemHeight - 1;
  EXPECT_EQ(At(7, 15), "─#•─");
  EXPECT_EQ(At(7, 17), "──▄─");
  EXPECT_EQ(NumberRow(7), "8   ");
  EXPECT_EQ(ValueRow(7), "1/2 ");
  EXPECT_EQ(Text(layout.RowOf(tied.system, 15), tied.col, 4), "─~•─");
  EXPECT_EQ(Text(layout.RowOf(tied.system, 17), tied.col, 4), "─~▄─");
  EXPECT_EQ(Text(top, tied.col, 4), "    ");
  EXPECT_EQ(Text(bottom, tied.col, 4), "~   ");
}

TEST_F(ScoreLayoutTest, SignsFollowTheBarAsOnThePageWithNaturalsThatCancelThem) {
  Draw(ChordStudy());
  // Bar 1: E, F sharp, A; then the F natural (moved beside the G on its
  // line, its sign at the slot's start) and the B flat; the B flat again
  // holds; the B natural cancels it.
  EXPECT_EQ(At(0, kF4), "─#▄─");
  EXPECT_EQ(At(1, kF4), "n─•▄");
  EXPECT_EQ(At(1, kB4), "─b•─");
  EXPECT_EQ(At(2, kB4), "──•─");
  EXPECT_EQ(At(3, kB4), "─n•─");
  // Bar 2: a new bar writes the flat again; the B natural after it.
  EXPECT_EQ(At(4, kB4), "─b•─");
  EXPECT_EQ(At(5, kB4), "─n•─");
  // Bar 4, after the B flat tied over the bar line: the B natural.
  EXPECT_EQ(At(12, kB4), "─n•─");
  EXPECT_EQ(At(11, kE4), "─b•─");  // the E flat written again after the tie
}

TEST_F(ScoreLayoutTest, SystemsWrapWhereTheNextSlotNoLongerFits) {
  std::vector<Griff> eighths(40, Griff{{15}, {" "}, "1/8"});
  Draw(eighths);
  // Eight eighths and a bar take 42 columns: one bar and six more slots fit.
  EXPECT_EQ(layout.slots[13].system, 0);
  EXPECT_EQ(layout.slots[14].system, 1);
  EXPECT_EQ(layout.slots[14].col, kFirstSlotCol);
  EXPECT_LE(layout.slots[13].col + kSlotWidth - 1, 80);
  EXPECT_EQ(layout.systemsPerScreen, 2);
  EXPECT_EQ(NumberRow(14), "15  ");
}

// Where the terminal shows ASCII only, the heads are drawn as the glyph
// table of such a locale draws them: plain ASCII characters (no character of
// the line-drawing set, whose dot and low line nearly vanish on a staff
// line), apart from the signs, the line and each other.
TEST_F(ScoreLayoutTest, WithoutUtf8TheHeadsArePlainAsciiApartFromSignsAndLines) {
  const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  const terminal::GlyphTable glyphs;
  std::setlocale(LC_ALL, oldLocale.c_str());
  screen().SetAsciiOnly(true);
  // A line note and the space note under it, with their signs.
  Draw({{{19, 20}, {"#", "b"}, "1/4"}});
  const score::Slot& slot = layout.slots[0];
  const int row = layout.RowOf(slot.system, 19);
  const terminal::Glyph onLine = glyphs[screen().Get(row, slot.col + 2).ch];
  const terminal::Glyph inSpace = glyphs[screen().Get(row, slot.col + 3).ch];
  const terminal::Glyph line = glyphs[screen().Get(row, slot.col + 4).ch];
  for (const terminal::Glyph& head : {onLine, inSpace}) {
    EXPECT_FALSE(head.acs) << "a character of the line-drawing set";
    EXPECT_GT(head.ch, L' ');
    EXPECT_LT(head.ch, 0x7F);
    for (const wchar_t other : {L'#', L'b', static_cast<wchar_t>(score::kNaturalSign),
                                static_cast<wchar_t>(score::kTieSign), line.ch}) {
      EXPECT_NE(head.ch, other);
    }
  }
  EXPECT_NE(onLine.ch, inSpace.ch);
  EXPECT_EQ(Text(row, slot.col, 2), "b#") << "the signs moved";
}

class ScoreScreenTest : public ModuleScenario {
 protected:
  std::string Info() const { return Text(22, 1, 80); }
};

TEST_F(ScoreScreenTest, KeysMoveTheCursorThroughAThousandFingerings) {
  CurrentSong("lang");
  std::vector<Griff> song;
  for (int k = 0; k < 1000; ++k) song.push_back({{11 + k % 9}, {" "}, k % 2 ? "1/8" : "1/4"});
  Song("lang", song);
  std::vector<std::string> seen;
  auto look = [&] { input().Then([&] { seen.push_back(Info()); }); };
  look();
  Key(keys::kEnd);
  look();
  std::string lastScreen;
  input().Then([&] { lastScreen = screen().Dump(); });
  Key(keys::kPgUp);
  look();
  Key(keys::kRight);
  look();
  Type("500");
  look();
  Key(keys::kEnter);
  look();
  Key(keys::kHome);
  Key(keys::kLeft);
  look();
  Key(keys::kPgDn);
  look();
  Type("1001");
  Key(keys::kEnter);
  look();
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_NE(seen[0].find(" Griff 1 von 1000 : "), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find(" Griff 1000 von 1000 : "), std::string::npos) << seen[1];
  EXPECT_NE(lastScreen.find("1000"), std::string::npos);
  // The screen before the last begins with the fingering after the
  // earlier screens' last; the arrow goes one on.
  const int perScreen = 1000 - std::stoi(seen[2].substr(7)) + 1;
  EXPECT_GT(perScreen, 20);
  EXPECT_EQ(std::stoi(seen[3].substr(7)), std::stoi(seen[2].substr(7)) + 1);
  EXPECT_NE(seen[4].find("Sprung zu Griff : 500_"), std::string::npos) << seen[4];
  EXPECT_NE(seen[5].find(" Griff 500 von 1000 : "), std::string::npos) << seen[5];
  EXPECT_NE(seen[6].find(" Griff 1 von 1000 : "), std::string::npos) << seen[6];
  EXPECT_GT(std::stoi(seen[7].substr(7)), 20);
  EXPECT_EQ(seen[8], seen[7]);  // 1001 is no fingering: the beep, no move
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(ScoreScreenTest, AnUnmatchedAdditionsFileIsToldOnceAndNotUsed) {
  CurrentSong("lied");
  Song("lied", {{{15}, {" "}, "1/4"}, {{16}, {" "}, "1/4"}});
  WriteFile("lied.zus", "ziridavi-zusatz 1\nlied " + std::string(64, '0') + "\ntakt 3/4\n");
  bool boxShown = false;
  bool boxAgain = true;
  input().Then([&] {
    boxShown =
        ScreenHas("Zusatzangaben passen nicht mehr zum Lied:") && ScreenHas("nicht verwendet");
  });
  Key(keys::kEnter);
  Key(keys::kRight);
  input().Then([&] { boxAgain = ScreenHas("Zusatzangaben passen nicht mehr zum Lied:"); });
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(boxAgain);
  EXPECT_EQ(ReadFile("lied.zus").substr(0, 17), "ziridavi-zusatz 1") << "left as it is";
}

TEST_F(ScoreScreenTest, AnotherKeyDropsTheDigitsTypedSoFar) {
  CurrentSong("klein");
  Song("klein", {{{15}, {" "}, "1/4"}, {{16}, {" "}, "1/4"}, {{17}, {" "}, "1/4"}});
  std::string typed;
  std::string after;
  Type("3");
  input().Then([&] { typed = Info(); });
  Key(keys::kRight);
  Key(keys::kEnter);  // no number is pending: Enter does nothing
  input().Then([&] { after = Info(); });
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_NE(typed.find("Sprung zu Griff : 3_"), std::string::npos) << typed;
  EXPECT_NE(after.find(" Griff 2 von 3 : "), std::string::npos) << after;
  EXPECT_EQ(after.find("Sprung"), std::string::npos) << after;
}

TEST_F(ScoreScreenTest, TheCursorMarksItsSlotAndAClickMovesIt) {
  CurrentSong("klein");
  Song("klein", {{{15}, {" "}, "1/4"}, {{21, 14}, {" ", "#"}, "1/2"}, {{13}, {"b"}, ""}});
  uint8_t firstSlot = 0;
  uint8_t secondSlot = 0;
  std::string info;
  input().Then([&] {
    firstSlot = Attr(3, kFirstSlotCol);
    secondSlot = Attr(3, kFirstSlotCol + kSlotWidth);
  });
  Click(10, kFirstSlotCol + 2 * kSlotWidth + 1);  // on the third fingering's staff
  input().Then([&] { info = Info(); });
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_EQ(firstSlot, score::kCursorColour);
  EXPECT_EQ(secondSlot, score::kPaperColour);
  EXPECT_NE(info.find(" Griff 3 von 3 : Des5   Dauer : keine (1/4*)"), std::string::npos) << info;
}

}  // namespace
}  // namespace zd::testing
