// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editing keys of Grafik one by one, on small songs: what each does to
// the song saved, what the screen says when a key cannot do its work, the
// string cursor, the jump by F5, the range by Shift and the arrows, the
// whole song transposed with its key signature, the help screen.
#include <gtest/gtest.h>

#include <functional>

#include "modules/module_fixture.h"
#include "modules/score/score_edit_screen.h"
#include "modules/score/score_editing.h"
#include "modules/score/score_screen.h"

namespace zd::testing {
namespace {

class ScoreKeys : public ModuleScenario {
 protected:
  std::string Info() const { return Text(22, 1, 80); }
  // Runs Grafik on the song, presses the keys, leaves with Ja, and gives
  // the fingerings saved (without the empty entry after them).
  std::vector<FingeringEntry> Saved(const std::vector<Griff>& griffe,
                                    const std::function<void()>& keys) {
    FreshHome();
    CurrentSong("lied");
    Song("lied", griffe);
    keys();
    Keys(keys::kEsc, keys::kEnter);
    EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
    const std::string bytes = ReadFile("lied.git");
    std::vector<FingeringEntry> entries;
    for (std::size_t at = 0; at + 36 <= bytes.size(); at += 36) {
      FingeringEntry e = DecodeEntry(bytes.substr(at, 36));
      if (e.InUse()) entries.push_back(e);
    }
    return entries;
  }
  static std::vector<int> Firsts(const std::vector<FingeringEntry>& entries) {
    std::vector<int> firsts;
    for (const FingeringEntry& e : entries) firsts.push_back(e.position[0]);
    return firsts;
  }
};

const std::vector<ModuleScenario::Griff> kThree = {
    {{14}, {" "}, "1/4"}, {{13}, {" "}, "1/4"}, {{12}, {" "}, "1/4"}};

TEST_F(ScoreKeys, StaffKeysSetSignsStepsOctavesAndRemoveNotes) {
  struct Case {
    const char* name;
    std::function<void()> keys;
    int position;
    const char* sign;
  };
  const Case cases[] = {
      {"#", [&] { Type("#"); }, 14, "#"},
      {"b then n", [&] { Type("bn"); }, 14, ""},
      {"up a step", [&] { Key(keys::kUp); }, 13, ""},
      {"down a step", [&] { Key(keys::kDown); }, 15, ""},
      {"an octave up", [&] { Type("'"); }, 7, ""},
      {"an octave down", [&] { Type(","); }, 21, ""},
      {"a letter on the first", [&] { Type("e"); }, 14, ""},  // e joins c as a second note
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FingeringEntry> saved = Saved(kThree, c.keys);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].position[0], c.position);
    // A natural is written as the file holds it, a blank.
    EXPECT_EQ(saved[0].sign[0], *c.sign ? c.sign : " ");
  }
  const std::vector<FingeringEntry> chord = Saved(kThree, [&] { Type("e"); });
  EXPECT_EQ(chord[0].position[1], 12);  // E5, the nearer to C5
  // Entf takes the note entered last; the fingering left empty goes.
  EXPECT_EQ(Firsts(Saved(kThree, [&] { Keys(keys::kDel, keys::kRight); })),
            (std::vector<int>{13, 12}));
}

TEST_F(ScoreKeys, FingeringKeysDurationsInsertCopyDeleteAndJump) {
  EXPECT_EQ(Saved(kThree, [&] { Type("+"); })[0].durationText, "1/8 ");
  EXPECT_EQ(Saved(kThree, [&] { Type("--"); })[0].durationText, "1/1 ");
  EXPECT_EQ(Firsts(Saved(kThree, [&] { Key(keys::kF9); })), (std::vector<int>{14, 14, 13, 12}));
  EXPECT_EQ(Firsts(Saved(kThree, [&] { Key(keys::kF6); })), (std::vector<int>{13, 12}));
  // F5 jumps in both views; in the tablature digits are frets.
  EXPECT_EQ(Firsts(Saved(kThree,
                         [&] {
                           Type("T");
                           Key(keys::kF5);
                           Type("3");
                           Key(keys::kEnter);
                           Key(keys::kF6);
                         })),
            (std::vector<int>{14, 13}));
  EXPECT_EQ(Firsts(Saved(kThree,
                         [&] {
                           Type("2");
                           Key(keys::kEnter);
                           Key(keys::kF6);
                         })),
            (std::vector<int>{14, 12}));
}

TEST_F(ScoreKeys, TheStringCursorStopsAtTheOuterStringsAndEntfClearsItsString) {
  // Two notes typed on strings 1 and 2; ↑ stops at string 1.
  const std::vector<FingeringEntry> saved = Saved({}, [&] {
    Type("T");
    Key(keys::kUp);
    Type("0");  // string 1: E5
    Key(keys::kDown);
    Type("1");  // string 2: C5
    for (int i = 0; i < 8; ++i) Key(keys::kDown);
    Type("3");  // string 6 at most: G3
    Key(keys::kUp);
    Key(keys::kUp);
    Key(keys::kUp);
    Key(keys::kUp);
    Key(keys::kDel);  // string 2
  });
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].position, (std::array<int, 5>{12, 0, 24, 0, 0}));
  EXPECT_NE(ReadFile("lied.zus").find("griff 1 saiten 1 0 6"), std::string::npos)
      << ReadFile("lied.zus");
}

// A note typed on a string stays there on the tablature, though the
// program would take another string for it: E4 at fret 5 of the B string,
// not the open high e; the string cursor shows on it.
TEST_F(ScoreKeys, TheTablatureShowsANoteOnTheStringItWasTypedOn) {
  CurrentSong("lied");
  Song("lied", {});
  std::string e, h;
  int cursorAttr = 0;
  Type("T");
  Key(keys::kDown);
  Type("5");
  input().Then([&] {
    for (int row = 3; row <= 21; ++row) {
      if (Text(row, 1, 1) == "e") e = Text(row, 1, 20);
      if (Text(row, 1, 1) != "H") continue;
      h = Text(row, 1, 20);
      for (int col = 1; col <= 20; ++col) {
        if (Text(row, col, 1) == "5") cursorAttr = Attr(row, col);
      }
    }
  });
  Keys(keys::kEsc, keys::AltKey('n'));
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_NE(h.find('5'), std::string::npos) << h;
  EXPECT_EQ(e.find('0'), std::string::npos) << e;
  EXPECT_EQ(cursorAttr, zd::Attr(Fore::Yellow, Back::Red));  // the string cursor
}

TEST_F(ScoreKeys, ARangeByShiftArrowsCutAndPastedOntoAnEmptyFingering) {
  // Fingerings 1-2 cut, an empty one made at the end, the clip put there.
  const std::vector<FingeringEntry> saved = Saved(kThree, [&] {
    Key(keys::kShiftRight);
    Key(score::editkeys::Ctrl('x'));
    Key(keys::kEnd);
    Key(keys::kIns);
    Key(score::editkeys::Ctrl('v'));
  });
  EXPECT_EQ(Firsts(saved), (std::vector<int>{12, 14, 13}));
}

TEST_F(ScoreKeys, TheWholeSongTransposedTakesTheNewKeySignature) {
  const std::vector<FingeringEntry> saved = Saved(kThree, [&] {
    Key(score::editkeys::Ctrl('u'));
    input().Then([&] {
      EXPECT_NE(Info().find("Lied transponieren, Halbtöne : _"), std::string::npos) << Info();
    });
    Type("+2");
    Key(keys::kEnter);
  });
  // C D E up a whole tone: D E Fis, in D major.
  EXPECT_EQ(Firsts(saved), (std::vector<int>{13, 12, 11}));
  EXPECT_EQ(saved[2].sign[0], "#");
  EXPECT_NE(ReadFile("lied.zus").find("vorzeichen 2#"), std::string::npos) << ReadFile("lied.zus");
}

TEST_F(ScoreKeys, WhatAKeyCannotDoIsSaidInOneLineWithTheBeep) {
  struct Case {
    const char* name;
    std::function<void()> keys;
    const char* said;
  };
  const Case cases[] = {
      {"a sixth note", [&] { Type("defga"); }, "Ein Griff hat höchstens fünf Töne"},
      {"an unknown chord",
       [&] {
         Key(score::editkeys::Ctrl('k'));
         Type("Xm");
         Key(keys::kEnter);
       },
       "Akkord nicht erkannt : Xm"},
      {"nothing to redo", [&] { Key(keys::kCtrlY); }, "Nichts zu wiederholen"},
      {"nothing to undo", [&] { Key(keys::kAltBackspace); }, "Nichts mehr zurückzunehmen"},
      {"too short", [&] { Type("++++"); }, "Kürzer als 1/32 geht es nicht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshHome();
    CurrentSong("lied");
    Song("lied", kThree);
    c.keys();
    std::string info;
    input().Then([&] { info = Info(); });
    Keys(keys::kEsc, keys::AltKey('n'), keys::kEsc);
    RunScreen([](ModuleApp& app) { score::ScoreScreen(app); });
    EXPECT_NE(info.find(c.said), std::string::npos) << info;
    EXPECT_GE(Beeps(), 1);
  }
}

// F3 writes the song as the screen shows it, the changes not yet saved
// included; the song file stays as it was until the user saves.
TEST_F(ScoreKeys, AnExportTakesTheChangesNotYetSaved) {
  CurrentSong("lied");
  Song("lied", kThree);
  Key(keys::kEnd);
  Key(keys::kIns);
  Type("g");
  Keys(keys::kF3, keys::kEnter, keys::kEsc, keys::AltKey('n'));
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  const std::string xml = ReadFile("lied.musicxml");
  EXPECT_NE(xml.find("<step>G</step>"), std::string::npos);
  EXPECT_EQ(ReadFile("lied.git"), SongBytes(kThree));
}

// The number fields take as many digits as their numbers can have: a
// fingering of at most four, semitones of a sign and two.
TEST_F(ScoreKeys, TheNumberFieldsTakeNoMoreDigitsThanTheirNumbersHave) {
  CurrentSong("lied");
  Song("lied", kThree);
  std::string jump, semitones;
  Type("999999999999");
  input().Then([&] { jump = Info(); });
  Key(keys::kEnter);
  Key(score::editkeys::Ctrl('u'));
  Type("+99999999999");
  input().Then([&] { semitones = Info(); });
  Key(keys::kEnter);
  Keys(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_NE(jump.find("Sprung zu Griff : 9999_"), std::string::npos) << jump;
  EXPECT_NE(semitones.find("Halbtöne : +99_"), std::string::npos) << semitones;
  EXPECT_EQ(ReadFile("lied.git"), SongBytes(kThree));  // both refused, nothing changed
}

TEST_F(ScoreKeys, F1ShowsEveryKeyAndEscClosesIt) {
  CurrentSong("lied");
  Song("lied", kThree);
  std::string during, after;
  Key(keys::kF1);
  input().Then([&] {
    for (int row = 1; row <= 23; ++row) during += Text(row, 1, 80) + "\n";
  });
  Key(keys::kEsc);
  input().Then([&] { after = Info(); });
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  // The writing keys and the additions' keys on one help screen.
  for (const char* key : {"Tasten von Grafik", "Alt+Rück", "Strg+Y", "Strg+K", "Einfg", "F5",
                          "Strg+U", "Entf", "#  b  n", ".  punktiert", "Strg+T  Triole",
                          "~  Bindung", "p  Pause", "m  Taktart", "< >", "Esc schließt"}) {
    EXPECT_NE(during.find(key), std::string::npos) << key << "\n" << during;
  }
  EXPECT_NE(after.find("Griff 1 von 3"), std::string::npos) << after;
  EXPECT_EQ(ReadFile("lied.git"), SongBytes(kThree));  // nothing asked, nothing written
}

}  // namespace
}  // namespace zd::testing
