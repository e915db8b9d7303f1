// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The staff lines of a fingering: the fixed prefix and suffix of every
// position, where note heads stand, and the line the list opens at.
#include "editor/staff.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace zd::testing {
namespace {

// A note head is two characters wide, so a line that holds one without a sign is 36 characters
// long instead of 34.
const std::string kHead = "\x11\x10";

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
std::string Dashes(int n) {
  return std::string(static_cast<std::size_t>(n), '-');
}

// Element i of both arrays belongs to the same note. Position 0 stands for no note, and signs left
// out are empty strings, so such a head has nothing before it.
FingeringEntry Notes(std::array<int, 5> positions, std::array<std::string, 5> signs = {}) {
  FingeringEntry entry;
  entry.position = positions;
  entry.sign = signs;
  return entry;
}

TEST(StaffLines, EmptyLinesOfEachKind) {
  struct Case {
    int position;
    std::string line;
  };
  // Ledger lines are written as two halves because sign and head go in between. The left part of
  // position p is 32 - p characters long and the right part p + 2: for position 7, 1 + 21 + 3 = 25
  // and 3 + 6 = 9, together 34.
  const Case cases[] = {
      {1, "H" + Blanks(27) + "---" + "---"},  // ledger line above
      {2, "A" + Blanks(33)},                  // space
      {7, "C" + Blanks(21) + "---" + "---" + Blanks(6)},
      {10, "g" + Blanks(33)},
      {11, "f " + Dashes(32)},  // top staff line
      {15, "H " + Dashes(32)},
      {19, "E " + Dashes(32)},  // bottom staff line
      {20, "D" + Blanks(33)},
      {21, "C" + Blanks(7) + "---" + "---" + Blanks(20)},  // ledger line below
      {27, "d " + std::string("---") + "---" + Blanks(26)},
      {28, "c" + Blanks(33)},
  };
  for (const Case& c : cases) EXPECT_EQ(StaffLine(c.position, ""), c.line) << c.position;
}

TEST(StaffLines, EveryEmptyLineIs34CharactersWithItsNoteName) {
  const std::string labels = "HAGFEDChagfedcHAGFEDChagfedc";
  const StaffTexts lines = StaffLines(FingeringEntry{});
  // Positions count from 1 and the label string from 0, hence p - 1 below.
  for (int p = 1; p <= kStaffPositions; ++p) {
    const std::string& line = lines[static_cast<std::size_t>(p)];
    EXPECT_EQ(line.size(), 34u) << p;
    EXPECT_EQ(line[0], labels[static_cast<std::size_t>(p - 1)]) << p;
    EXPECT_EQ(line.substr(1, 1), " ") << p;
  }
}

// A head without a sign starts at offset 32 - p, so each position further down moves it one column
// to the left: 17 for position 15, 16 for position 16.
TEST(StaffLines, AChordStandsOnADiagonal) {
  const StaffTexts lines = StaffLines(Notes({15, 16, 0, 0, 0}));
  // Characters 18 and 17, counted from 1.
  EXPECT_EQ(lines[15].substr(17, 2), kHead);
  EXPECT_EQ(lines[16].substr(16, 2), kHead);
  EXPECT_EQ(lines[15], "H " + Dashes(15) + kHead + Dashes(17));
  EXPECT_EQ(lines[16], "A" + Blanks(15) + kHead + Blanks(18));
  for (int p = 1; p <= kStaffPositions; ++p) {
    // Lines without a note must equal the empty line of their position.
    if (p != 15 && p != 16) {
      EXPECT_EQ(lines[static_cast<std::size_t>(p)], StaffLine(p, "")) << p;
    }
  }
}

TEST(StaffLines, ASharpOnTheTopPositionIsCutAt34) {
  const StaffTexts lines = StaffLines(Notes({0, 0, 1, 0, 0}, {"", "", "#", "", ""}));
  // The whole line has 37 characters, as sign and head push the right half of the ledger line
  // outwards. The first 34 end exactly behind the head: 1 + 27 + 3 + 1 + 2.
  EXPECT_EQ(lines[1], "H" + Blanks(27) + "---" + "#" + kHead + "---");
  EXPECT_EQ(lines[1].substr(0, kStaffWidth), "H" + Blanks(27) + "---" + "#" + kHead);
}

// A sign of one blank is a character like any other and takes a column, while an empty sign takes
// none. At position 12 the head therefore starts at 21 instead of 20, and the line grows to 37.
TEST(StaffLines, ABlankSignPutsTheHeadOneColumnRight) {
  const std::string setInEditor = StaffLines(Notes({12, 0, 0, 0, 0}, {"", "", "", "", ""}))[12];
  const std::string readFromFile = StaffLines(Notes({12, 0, 0, 0, 0}, {" ", "", "", "", ""}))[12];
  EXPECT_EQ(setInEditor.find(kHead), 20u);
  EXPECT_EQ(readFromFile.find(kHead), 21u);
  EXPECT_EQ(setInEditor.size(), 36u);
  EXPECT_EQ(readFromFile.size(), 37u);
}

// 29 is the first number past the last position. Notes 1 and 2 are passed over together with their
// signs, and note 4 behind them must still be drawn.
TEST(StaffLines, PositionsOffTheStaffAreNotDrawn) {
  const StaffTexts lines = StaffLines(Notes({99, 29, 0, 5, 0}, {"#", "b", "", "", ""}));
  for (int p = 1; p <= kStaffPositions; ++p) {
    if (p != 5) {
      EXPECT_EQ(lines[static_cast<std::size_t>(p)], StaffLine(p, "")) << p;
    }
  }
  EXPECT_EQ(lines[5], StaffLine(5, kHead));
}

TEST(StaffLines, OddBytesInASignStayInTheLine) {
  // A sign field of a file made elsewhere: shown as its glyph, never dropped.
  const StaffTexts lines = StaffLines(Notes({3, 4, 0, 0, 0}, {std::string(1, '\0'), "\x07"}));
  // The zero byte needs the constructor with a count, since a string built from a literal would
  // end before it.
  EXPECT_EQ(lines[3], StaffLine(3, std::string(1, '\0') + kHead));
  EXPECT_EQ(lines[4], StaffLine(4, "\x07" + kHead));
}

// Notes 2 and 3 share position 9. The lower note number wins and brings its own sign, so no trace
// of the "b" may show.
TEST(StaffLines, TwoNotesOnOnePositionShowTheFirst) {
  const StaffTexts lines = StaffLines(Notes({0, 9, 9, 0, 0}, {"", "#", "b", "", ""}));
  EXPECT_EQ(lines[9], StaffLine(9, "#" + kHead));
}

// The highest note has the smallest position number. Without a usable one the list opens at 7, and
// a note on 28 alone gives 7 as well.
TEST(StaffListFirst, OpensAtTheHighestNote) {
  struct Case {
    std::array<int, 5> positions;
    int first;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 7},    // no note
      {{28, 0, 0, 0, 0}, 7},   // a list opened at its last line
      {{0, 20, 0, 3, 15}, 3},  // notes need not start at note 1
      {{27, 28, 0, 0, 0}, 27}, {{1, 0, 0, 0, 0}, 1},
      {{99, 0, 0, 0, 22}, 22},  // off the staff: not a line of the list
      {{99, 0, 0, 0, 0}, 7},
  };
  for (const Case& c : cases) {
    // Notes 1 and 5 printed side by side are enough to tell these cases apart, as in 9922 for 99
    // and 22.
    EXPECT_EQ(StaffListFirst(Notes(c.positions)), c.first) << c.positions[0] << c.positions[4];
  }
}

using StaffState = EditorState;

// The duration goes between the parentheses unchanged: a trailing blank stays, and an empty text
// leaves "()".
TEST_F(StaffState, TitleNamesNumberAndDurationAsHeld) {
  struct Case {
    int fingering;
    std::string duration;
    std::string title;
  };
  const Case cases[] = {
      {5, "1/4", " Griff-Nr. 5 (1/4)"},
      {5, "", " Griff-Nr. 5 ()"},
      {12, "1/16", " Griff-Nr. 12 (1/16)"},
      {3, "1/4 ", " Griff-Nr. 3 (1/4 )"},  // as read from the file
  };
  for (const Case& c : cases) {
    app.currentFingering = c.fingering;
    Entry(c.fingering).durationText = c.duration;
    EXPECT_EQ(StaffTitle(app), c.title);
  }
}

TEST_F(StaffState, BuildStaffLinesFillsTheListFromTheCurrentFingering) {
  // Item 29 lies just behind the last staff line and shows whether the build writes past its own
  // lines.
  app.listItems[29] = "a line of the archive";
  Entry(4).position = {0, 0, 17, 0, 0};
  Entry(4).sign = {"", "", "b", "", ""};
  app.currentFingering = 4;
  BuildStaffLines(app);
  for (int p = 1; p <= kStaffPositions; ++p) {
    EXPECT_EQ(app.listItems[static_cast<std::size_t>(p)], StaffLine(p, p == 17 ? "b" + kHead : ""));
  }
  EXPECT_EQ(app.listItems[29], "a line of the archive");
}

}  // namespace
}  // namespace zd::testing
