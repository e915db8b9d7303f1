// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing one fingering through the whole program: picking positions on the
// staff, the picture and the attribute dialog, applying and deleting notes,
// the five-note limit, and a hang-up while editing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor_scenario.h"

namespace zd::testing {
namespace {

using EditFingeringScenario = EditorScenario;

const std::string kEnd = Rec({0, 0, 0, 0, 0});
const std::string kBullet = "•";
constexpr uint8_t kDesktop = 0x0B;

TEST_F(EditFingeringScenario, ANewFingeringOnPosition19WithTheChoicesUntouched) {
  SetCurrentSong();
  OpenEditor();
  Key(keys::kF8);
  Pick(7, 19);
  input().Then([this] {
    // The picture from the picked line on, the new note already drawn.
    EXPECT_EQ(Text(5, 3, 34), std::string(10, ' ') + " Griff-Nr. 1 ()" + std::string(9, ' '));
    EXPECT_EQ(Attr(5, 3), 0x30);
    EXPECT_EQ(Attr(5, 36), 0x30);
    EXPECT_EQ(Text(6, 3, 34), Shown(19, Head()));
    EXPECT_EQ(Attr(6, 3), 0x40);
    for (int p = 20; p <= 28; ++p) {
      EXPECT_EQ(Text(6 + p - 19, 3, 34), Shown(p)) << p;
      EXPECT_EQ(Attr(6 + p - 19, 3), 0x30) << p;
    }
    EXPECT_EQ(Text(16, 3, 1), "▒");
    EXPECT_EQ(Attr(16, 3), kDesktop);
    // The attribute dialog beside it.
    EXPECT_EQ(Text(6, 43, 31), "  bearbeiten ...               ");
    EXPECT_EQ(Attr(6, 43), 0x40);
    EXPECT_EQ(Text(9, 45, 7), "Art  : ");
    EXPECT_EQ(Text(13, 45, 7), "Takt : ");
    EXPECT_EQ(Text(9, 54, 11), " (•) normal");
    EXPECT_EQ(Text(18, 54, 9), " ( ) 1/32");
    EXPECT_EQ(Text(13, 56, 1), kBullet);
    EXPECT_EQ(Text(20, 45, 12), " übernehmen ");
    EXPECT_EQ(Text(20, 62, 9), " löschen ");
  });
  Key(keys::kF6);
  input().Then([this] {
    // The next cycle: the list opens at the new note.
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 1 (1/1)"));
    EXPECT_EQ(Text(6, 3, 34), Shown(19, Head()));
    EXPECT_EQ(Attr(6, 3), 0x0F);
  });
  Key(keys::kEsc);
  input().Then([this] { EXPECT_EQ(Field(), "2   "); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Song(), std::string(" 19") + " 0 " + " 0 " + " 0 " + " 0 " + "     " + "1/1 " +
                        " 0 0 0 0 0 0" + kEnd);
}

// With the mouse alone: the menu, the buttons, a staff line, and in the
// attribute dialog a click on an option of either group, whichever of the
// two is active, sets it.
TEST_F(EditFingeringScenario, AFingeringWithItsDurationEnteredByMouseAlone) {
  SetCurrentSong();
  const auto click = [this](int row, int col) {
    Click(row, col);
    Pause();
  };
  click(3, 22);   // "Editor"
  click(10, 30);  // "aufrufen": fingering 1
  click(16, 10);  // the staff line of position 17 (the list starts at 7)
  click(16, 58);  // "1/8" while "Art" is active
  input().Then([this] { EXPECT_EQ(Text(16, 56, 1), kBullet) << screen().Dump(); });
  click(10, 57);  // "#" of "Art", now that "Takt" is active
  click(20, 48);  // "übernehmen"
  click(5, 4);    // "[-]" of the staff list: back to "Griffauswahl"
  input().Then([this] { EXPECT_EQ(Field(), "2   "); });
  click(10, 30);  // fingering 2
  click(14, 10);  // position 15
  click(14, 58);  // "1/2"
  click(20, 48);
  click(5, 4);
  click(12, 14);  // "beenden" saves
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Song(), Rec({17, 0, 0, 0, 0}, "#    ", "1/8 ", {2, 0, 0, 0, 0}, 4) +
                        Rec({15, 0, 0, 0, 0}, "     ", "1/2 ", {}, 2) + kEnd);
}

TEST_F(EditFingeringScenario, PickingTheLastPositionLeavesOneLineOfPicture) {
  SetCurrentSong();
  OpenEditor();
  Key(keys::kF8);
  Pick(7, 28);
  input().Then([this] {
    EXPECT_EQ(Text(6, 3, 34), Shown(28, Head()));
    EXPECT_EQ(Attr(6, 3), 0x40);
    std::string desktop;
    for (int i = 0; i < 34; ++i) desktop += "▒";
    for (int row = 7; row <= 21; ++row) {
      EXPECT_EQ(Text(row, 3, 34), desktop) << row;
      EXPECT_EQ(Attr(row, 3), kDesktop) << row;
    }
  });
  Key(keys::kF6);
  // Its only note on 28: the list opens at 7 all the same.
  input().Then([this] { EXPECT_EQ(Text(6, 3, 34), Shown(7)); });
  EXPECT_FALSE(Run());
}

TEST_F(EditFingeringScenario, PickingANoteEditsItWithItsChoicesPreselected) {
  SetCurrentSong();
  WriteSong(Rec({10, 12, 14, 0, 0}, " # b ", "1/8 ", {1, 2, 1, 0, 0}, 4));
  OpenEditor();
  Key(keys::kF8);
  input().Then([this] {
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 1 (1/8 )"));
    EXPECT_EQ(Text(6, 3, 34), Shown(10, Head(" ")));
    EXPECT_EQ(Text(8, 3, 34), Shown(12, Head("#")));
  });
  Pick(10, 12);
  input().Then([this] {
    EXPECT_EQ(Text(10, 56, 1), kBullet);  // "#"
    EXPECT_EQ(Text(16, 56, 1), kBullet);  // "1/8"
    EXPECT_EQ(Text(9, 56, 1), " ");
  });
  // "b" for the accidental, "1/2" for the duration.
  Keys(keys::kDown, keys::kSpace, keys::kTab, keys::kUp, keys::kUp, keys::kSpace, keys::kF6);
  input().Then([this] {
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 1 (1/2)"));
    EXPECT_EQ(Text(8, 3, 34), Shown(12, Head("b")));
  });
  Keys(keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(SongRecord(1), Rec({10, 12, 14, 0, 0}, " b b ", "1/2 ", {1, 3, 1, 0, 0}, 2));
}

TEST_F(EditFingeringScenario, ANoteRefilledAfterDeletionShowsTheOldSign) {
  SetCurrentSong();
  WriteSong(Rec({10, 12, 14, 0, 0}, " # b ", "1/8 ", {1, 2, 1, 0, 0}, 4));
  OpenEditor();
  Key(keys::kF8);
  Pick(10, 12);
  Key(keys::kEsc);  // " löschen ": the middle note goes
  input().Then([this] {
    EXPECT_EQ(Text(6, 3, 34), Shown(10, Head(" ")));
    EXPECT_EQ(Text(8, 3, 34), Shown(12));
    EXPECT_EQ(Text(10, 3, 34), Shown(14, Head(" ")));
  });
  Pick(10, 16);
  input().Then([this] {
    // The new note went into the free note 2 and shows its sign.
    EXPECT_EQ(Text(6, 3, 34), Shown(16, Head("#")));
    EXPECT_EQ(Text(10, 56, 1), kBullet);
  });
  Keys(keys::kUp, keys::kSpace, keys::kF6);  // "normal"
  input().Then([this] { EXPECT_EQ(Text(12, 3, 34), Shown(16, Head())); });
  Keys(keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(SongRecord(1), Rec({10, 16, 14, 0, 0}, "   b ", "1/8 ", {1, 1, 1, 0, 0}, 4));
}

TEST_F(EditFingeringScenario, NoSixthNote) {
  SetCurrentSong();
  const std::string five = Rec({3, 5, 7, 9, 11}, "#####", "1/4 ", {2, 2, 2, 2, 2}, 3);
  WriteSong(five);
  OpenEditor();
  Key(keys::kF8);
  Pick(3, 13);
  input().Then([this] {
    // Refused: the staff is offered again, unchanged.
    EXPECT_EQ(Beeps(), 1);
    EXPECT_FALSE(ScreenHas("bearbeiten"));
    EXPECT_EQ(Text(6, 3, 34), Shown(3, Head("#")));
    EXPECT_EQ(Text(16, 3, 34), Shown(13));
    EXPECT_EQ(Attr(6, 3), 0x0F);
  });
  Pick(3, 5);  // one of the five can still be edited
  input().Then([this] { EXPECT_TRUE(ScreenHas("bearbeiten")); });
  Keys(keys::kF6, keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(SongRecord(1), five);
}

TEST_F(EditFingeringScenario, DeletingTheOnlyNoteDeletesTheFingering) {
  SetCurrentSong();
  WriteSong(Rec({5, 0, 0, 0, 0}) + Rec({6, 0, 0, 0, 0}) + Rec({8, 0, 0, 0, 0}));
  OpenEditor();
  Command("2", keys::kF8);
  Keys(keys::kEnter, keys::kEsc);  // pick its note on 6, then " löschen "
  input().Then([this] { EXPECT_EQ(Field(), "3   "); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Song(), Rec({5, 0, 0, 0, 0}) + Rec({8, 0, 0, 0, 0}) + kEnd);
}

TEST_F(EditFingeringScenario, DeletingTheOnlyNoteOfAFingeringNotYetCounted) {
  // A new fingering after the last, and one filling an insertion's gap: the
  // note goes, the fingering is empty again, nothing moves.
  struct Case {
    std::string name;
    std::string file;
    std::vector<std::pair<std::string, uint16_t>> commands;  // up to the call-up
    std::string saved;
  };
  const Case cases[] = {
      {"new", Rec({5, 0, 0, 0, 0}), {{"2", keys::kF8}}, Rec({5, 0, 0, 0, 0}) + kEnd},
      {"gap",
       Rec({5, 0, 0, 0, 0}) + Rec({6, 0, 0, 0, 0}),
       {{"1", keys::kF9}, {"1", keys::kF8}},
       kEnd + Rec({5, 0, 0, 0, 0}) + Rec({6, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    SetCurrentSong();
    WriteSong(c.file);
    OpenEditor();
    for (const auto& [number, key] : c.commands) Command(number, key);
    Pick(7, 9);
    Key(keys::kEsc);
    input().Then([this, &c] {
      EXPECT_TRUE(ScreenHas("Griffauswahl")) << c.name;
      EXPECT_EQ(Beeps(), 0) << c.name;
    });
    Key(keys::kEsc);
    EXPECT_FALSE(Run()) << c.name;
    EXPECT_EQ(Song(), c.saved) << c.name;
  }
}

TEST_F(EditFingeringScenario, OddFileDataIsShownEditedAndSavedWithoutLoss) {
  // Positions off the staff, kinds no option stands for, control and zero
  // bytes in the sign and duration fields.
  const std::string odd = " 99100 0  7  29" + std::string("\0\x07#b\x1b", 5) +
                          std::string("\x01\0ab", 4) + " 799 0 3 142";
  SetCurrentSong();
  WriteSong(odd + Rec({2, 0, 0, 0, 0}));
  OpenEditor();
  Key(keys::kF8);
  input().Then([this] {
    // Only the note on 7 is on the staff; the list opens there.
    EXPECT_EQ(Text(6, 3, 34), Shown(7, Head("b")));
  });
  Key(keys::kEsc);
  Key(keys::kEsc);
  input().Then([this, &odd] { EXPECT_EQ(Song(), odd + Rec({2, 0, 0, 0, 0}) + kEnd); });
  // Once more, applying to the note on 7: the rest of the record stays.
  OpenEditor();
  Key(keys::kF8);
  Key(keys::kEnter);
  input().Then([this] {
    EXPECT_EQ(Text(11, 56, 1), kBullet);  // "b"
    EXPECT_EQ(Text(13, 56, 1), kBullet);  // duration 42 is no option: "1/1"
  });
  Keys(keys::kF6, keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(SongRecord(1),
            " 99100 0  7  29" + std::string("\0\x07#b\x1b", 5) + "1/1 " + " 799 0 3 1 0");
  EXPECT_EQ(SongRecord(2), Rec({2, 0, 0, 0, 0}));
}

TEST_F(EditFingeringScenario, AHangUpWhileEditingSavesTheSong) {
  SetCurrentSong();
  OpenEditor();
  Key(keys::kF8);
  Pick(7, 19);
  Key(keys::kF6);  // the staff list is shown again and waits
  input().HangUpNow();
  EXPECT_TRUE(Run());
  EXPECT_EQ(Song(), Rec({19, 0, 0, 0, 0}, "     ", "1/1 ") + kEnd);
}

}  // namespace
}  // namespace zd::testing

namespace zd::testing {
namespace {

// A record from elsewhere whose sign and kind, or duration text and kind,
// disagree: the dialog preselects what the staff shows and what sounds, so
// that applying it untouched keeps the music. Fields that agree (every file
// the program writes) are preselected from the kinds as always.
TEST_F(EditFingeringScenario, PreselectionFollowsWhatIsShownWhereTheFieldsDisagree) {
  struct Case {
    const char* what;
    std::string sign;
    int kind;
    std::string duration;
    int durationKind;
    int artRow;   // the row of the marked "Art" option: 9 normal, 10 #, 11 b
    int taktRow;  // 13 "1/1" ... 18 "1/32"
    std::string appliedSign;
    int appliedKind;
    std::string appliedDuration;
    int appliedDurationKind;
  };
  const Case cases[] = {
      {"sharp never chosen, eighth as a quarter", "#", 0, "1/8 ", 3, 10, 16, "#", 2, "1/8 ", 4},
      {"flat as a sharp, half never chosen", "b", 2, "1/2 ", 0, 11, 14, "b", 3, "1/2 ", 2},
      {"natural as a flat", " ", 3, "1/4 ", 3, 9, 15, " ", 1, "1/4 ", 3},
      {"sixteenth as a whole", "#", 2, "1/16", 1, 10, 17, "#", 2, "1/16", 5},
      // Agreeing fields, as this program writes them.
      {"sharp and sixteenth agree", "#", 2, "1/16", 5, 10, 17, "#", 2, "1/16", 5},
      {"never chosen, a whole", " ", 0, "1/1 ", 0, 9, 13, " ", 0, "1/1 ", 0},
      {"a duration without text keeps its kind", " ", 1, "    ", 3, 9, 15, " ", 1, "1/4 ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.emplace(home);
    SetCurrentSong();
    WriteSong(
        Rec({15, 0, 0, 0, 0}, c.sign + "    ", c.duration, {c.kind, 0, 0, 0, 0}, c.durationKind) +
        kEnd);
    OpenEditor();
    Key(keys::kF8);
    Pick(15, 15);
    input().Then([this, &c] {
      for (int row = 9; row <= 11; ++row) {
        EXPECT_EQ(Text(row, 56, 1), row == c.artRow ? kBullet : " ") << row;
      }
      for (int row = 13; row <= 18; ++row) {
        EXPECT_EQ(Text(row, 56, 1), row == c.taktRow ? kBullet : " ") << row;
      }
    });
    Keys(keys::kF6, keys::kEsc, keys::kEsc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(SongRecord(1), Rec({15, 0, 0, 0, 0}, c.appliedSign + "    ", c.appliedDuration,
                                 {c.appliedKind, 0, 0, 0, 0}, c.appliedDurationKind));
  }
}

}  // namespace
}  // namespace zd::testing
