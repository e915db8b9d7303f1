// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main dialog "Griffauswahl" as the user works it through the whole
// program: the proposal, refused numbers, deleting and inserting fingerings
// and leaving, which saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_scenario.h"
#include "store/sha256.h"

namespace zd::testing {
namespace {

using FingeringDialogScenario = EditorScenario;

const std::string kEnd = Rec({0, 0, 0, 0, 0});

// Fingerings 1..n, fingering k with its one note on position 10 + k.
std::string Fingerings(int n) {
  std::string bytes;
  for (int k = 1; k <= n; ++k) bytes += Rec({10 + k, 0, 0, 0, 0}, "     ", "1/4 ", {}, 3);
  return bytes;
}
std::string Fingering(int k) {
  return Fingerings(k).substr(static_cast<std::size_t>(k - 1) * 36);
}

TEST_F(FingeringDialogScenario, TheDialogProposesTheFirstFingering) {
  SetCurrentSong();
  OpenEditor();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Header(), "          Griffauswahl           ");
  EXPECT_EQ(Attr(6, 9), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Attr(6, 41), Colour(Fore::White, Back::Green));
  EXPECT_EQ(Text(10, 10, 10), "Griff-Nr. ");
  EXPECT_EQ(Field(), "1   ");
  EXPECT_EQ(Text(8, 27, 12), "  löschen   ");
  EXPECT_EQ(Text(10, 27, 12), "  aufrufen  ");
  EXPECT_EQ(Text(12, 27, 12), "  einfügen  ");
  EXPECT_EQ(Text(12, 11, 11), "  beenden  ");
  EXPECT_EQ(Text(5, 8, 1), "╔");
  EXPECT_EQ(Text(14, 42, 1), "╝");
}

TEST_F(FingeringDialogScenario, WithoutACurrentSongTheNoticeComesInstead) {
  OpenEditor();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenHas("Bitte erst"));
  EXPECT_TRUE(ScreenHas("Datei öffnen !"));
  EXPECT_FALSE(ScreenHas("Griffauswahl"));
}

TEST_F(FingeringDialogScenario, AnEmptySongRefusesDeleteAndInsert) {
  SetCurrentSong();
  OpenEditor();
  Key(keys::kF6);
  input().Then([this] {
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Field(), "2   ");
  });
  Command("1", keys::kF9);
  input().Then([this] {
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(Field(), "2   ");
  });
  Command("1", keys::kF8);
  EXPECT_FALSE(Run());
  // The staff list of the new fingering, open at position 7.
  EXPECT_TRUE(Text(5, 1, 80).find(" Griff-Nr. 1 ()") != std::string::npos);
  EXPECT_EQ(Text(6, 3, 34), Shown(7));
  EXPECT_EQ(Attr(6, 3), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(FingeringDialogScenario, NumbersEachCommandTakesInASongOfFive) {
  struct Case {
    std::string typed;
    uint16_t key;
    bool taken;
    std::string proposedAfter;
  };
  const Case cases[] = {
      {"6", keys::kF6, false, "7   "},   {"6", keys::kF9, false, "7   "},
      {"7", keys::kF8, false, "8   "},   {"0", keys::kF8, false, "1   "},
      {"abc", keys::kF8, false, "1   "}, {"2.5", keys::kF8, false, "3   "},
      {"6", keys::kF8, true, ""},        {"5", keys::kF8, true, ""},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    SetCurrentSong();
    WriteSong(Fingerings(5));
    OpenEditor();
    Command(c.typed, c.key);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Beeps(), c.taken ? 0 : 1) << c.typed;
    if (c.taken) {
      EXPECT_TRUE(ScreenHas(" Griff-Nr. " + c.typed + " (")) << c.typed;
    } else {
      EXPECT_EQ(Field(), c.proposedAfter) << c.typed;
    }
  }
}

TEST_F(FingeringDialogScenario, LeavingAtOnceWritesTheSongAndItsEndRecord) {
  SetCurrentSong();
  WriteSong(Fingerings(3));
  OpenEditor();
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingerings(3) + kEnd);
  // Back in the main menu.
  EXPECT_FALSE(ScreenHas("Griffauswahl"));
  EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black));
}

TEST_F(FingeringDialogScenario, DeletingTheThirdOfFive) {
  SetCurrentSong();
  WriteSong(Fingerings(5));
  OpenEditor();
  Command("3", keys::kF6);
  input().Then([this] { EXPECT_EQ(Field(), "4   "); });
  Command("6", keys::kF8);  // refused now: the song has 4
  input().Then([this] { EXPECT_EQ(Field(), "7   "); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Song(), Fingering(1) + Fingering(2) + Fingering(4) + Fingering(5) + kEnd);
}

TEST_F(FingeringDialogScenario, InsertingOpensAGapThatIsFilledByCallingItUp) {
  SetCurrentSong();
  WriteSong(Fingerings(5));
  OpenEditor();
  Command("2", keys::kF9);
  input().Then([this] { EXPECT_EQ(Field(), "3   "); });
  Command("3", keys::kF8);  // the count now ends at the gap
  input().Then([this] {
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Field(), "4   ");
  });
  Command("2", keys::kF8);
  Pick(7, 10);
  Key(keys::kF6);
  Key(keys::kEsc);  // the staff list
  input().Then([this] { EXPECT_EQ(Field(), "3   "); });
  Command("7", keys::kF8);  // six fingerings again: 7 is the next new one
  input().Then([this] { EXPECT_TRUE(ScreenHas(" Griff-Nr. 7 ()")); });
  Key(keys::kEsc);
  input().Then([this] { EXPECT_EQ(Field(), "8   "); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Song(), Fingering(1) + Rec({10, 0, 0, 0, 0}, "     ", "1/1 ") + Fingering(2) +
                        Fingering(3) + Fingering(4) + Fingering(5) + kEnd);
}

// The additions file follows the editor: deleting fingering k drops its
// statements and moves those behind it up, inserting moves them down, and
// the save writes the file anew for the new song bytes.
TEST_F(FingeringDialogScenario,
       DeletingAndInsertingRenumberTheAdditionsAndTheSaveRepairsTheirPairing) {
  const std::string body =
      "takt 3/4\ngriff 0 pause 1/4\ngriff 2 punktiert\ngriff 3 bindung\ngriff 5 saiten 2\n"
      "farbe blau\n";
  struct Case {
    const char* what;
    std::string command;
    uint16_t key;
    std::string additions;  // after the song's own lines
  };
  const Case cases[] = {
      {"F6 on 3", "3", keys::kF6,
       "takt 3/4\ngriff 0 pause 1/4\ngriff 2 punktiert\ngriff 4 saiten 2\nfarbe blau\n"},
      {"F6 on 1", "1", keys::kF6,
       "takt 3/4\ngriff 0 pause 1/4\ngriff 1 punktiert\ngriff 2 bindung\ngriff 4 saiten 2\n"
       "farbe blau\n"},
      {"F9 at 3", "3", keys::kF9,
       "takt 3/4\ngriff 0 pause 1/4\ngriff 2 punktiert\ngriff 4 bindung\ngriff 6 saiten 2\n"
       "farbe blau\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    machine.emplace(home);
    SetCurrentSong();
    WriteSong(Fingerings(5));
    WriteFile("lied.zus", "ziridavi-zusatz 1\nlied " + Sha256Hex(Song()) + "\n" + body);
    OpenEditor();
    Command(c.command, c.key);
    Key(keys::kEsc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(ReadFile("lied.zus"),
              "ziridavi-zusatz 1\nlied " + Sha256Hex(Song()) + "\n" + c.additions);
  }
}

TEST_F(FingeringDialogScenario, ASongEditedBehindTheProgramsBackKeepsItsAdditionsAside) {
  SetCurrentSong();
  WriteSong(Fingerings(5));
  const std::string zus =
      "ziridavi-zusatz 1\nlied " + Sha256Hex("anders") + "\ngriff 2 punktiert\n";
  WriteFile("lied.zus", zus);
  OpenEditor();
  Command("3", keys::kF6);
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingering(1) + Fingering(2) + Fingering(4) + Fingering(5) + kEnd);
  EXPECT_FALSE(Exists("lied.zus"));
  EXPECT_EQ(ReadFile("lied.zus.alt"), zus) << "nothing the user wrote is lost";
}

// The first position of every record of a song file.
std::vector<int> FirstPositions(const std::string& song) {
  std::vector<int> positions;
  for (std::size_t at = 0; at + 36 <= song.size(); at += 36) {
    positions.push_back(std::stoi(song.substr(at, 3)));
  }
  return positions;
}

TEST_F(FingeringDialogScenario, DeletedFingeringsNeverComeBack) {
  // Ten fingerings on positions 10 to 19 and the end record.
  std::string song;
  for (int k = 1; k <= 10; ++k) song += Rec({9 + k, 0, 0, 0, 0}, "     ", "1/4 ", {}, 3);
  SetCurrentSong();
  WriteSong(song + kEnd);
  OpenEditor();
  for (int i = 0; i < 5; ++i) Command("1", keys::kF6);
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0);
  // The file keeps its length; nothing of the deleted five stands in it.
  EXPECT_EQ(FirstPositions(Song()), (std::vector<int>{15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Song().substr(0, 5 * 36), song.substr(5 * 36));

  // Fingering 6, the first after the song, gets a note on position 7.
  machine.emplace(home);
  OpenEditor();
  Command("6", keys::kF8);
  Pick(7, 7);
  Keys(keys::kF6, keys::kEsc);
  input().Then([this] { EXPECT_EQ(Field(), "7   "); });
  Command("8", keys::kF8);  // refused: the song has six fingerings
  input().Then([this] { EXPECT_EQ(Beeps(), 1); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(FirstPositions(Song()), (std::vector<int>{15, 16, 17, 18, 19, 7, 0, 0, 0, 0, 0}));

  // Opened again, the song has six fingerings: 8 is still refused.
  machine.emplace(home);
  OpenEditor();
  Command("8", keys::kF8);
  input().Then([this] { EXPECT_EQ(Beeps(), 1); });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
}

TEST_F(FingeringDialogScenario, AGapSavedAndFilledLaterBringsItsFollowersBack) {
  SetCurrentSong();
  WriteSong(Fingerings(5) + kEnd);
  OpenEditor();
  Command("2", keys::kF9);
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingering(1) + kEnd + Fingerings(5).substr(36));

  // Another day: the gap is filled, and the five are six.
  machine.emplace(home);
  OpenEditor();
  Command("3", keys::kF8);  // refused: the count ends at the gap
  Command("2", keys::kF8);
  Pick(7, 10);
  Keys(keys::kF6, keys::kEsc);
  Command("7", keys::kF8);  // six fingerings: 7 is the next new one
  input().Then([this] {
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 7 ()"));
  });
  Keys(keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingering(1) + Rec({10, 0, 0, 0, 0}, "     ", "1/1 ") +
                        Fingerings(5).substr(36) + kEnd);
}

TEST_F(FingeringDialogScenario, AHangUpInTheDialogKeepsTheGapAndWhatFollowsIt) {
  SetCurrentSong();
  WriteSong(Fingerings(5));
  OpenEditor();
  Command("2", keys::kF9);
  input().HangUpNow();
  EXPECT_TRUE(Run());
  EXPECT_EQ(Song(), Fingering(1) + kEnd + Fingerings(5).substr(36));
}

TEST_F(FingeringDialogScenario, AHangUpAfterLeavingSavesNothingMore) {
  SetCurrentSong();
  OpenEditor();
  Key(keys::kF8);
  Pick(7, 19);
  Keys(keys::kF6, keys::kEsc, keys::kEsc);
  input().Then([this] { WriteFile("lied.git", Fingering(4)); });
  input().HangUpNow();
  EXPECT_TRUE(Run());
  EXPECT_EQ(Song(), Fingering(4));
}

}  // namespace
}  // namespace zd::testing
