// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a song in Grafik with the keys a guitarist types: a C-major song
// of chords by fret and by name and a melody by letters, a range copied and
// transposed, every change undone back to the file as it was opened and
// redone, and the song file saved byte for byte as the fingering editor
// writes the same fingerings.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "editor/editor_scenario.h"
#include "modules/common/module.h"
#include "modules/score/score_editing.h"
#include "modules/score/score_screen.h"
#include "store/additions.h"
#include "store/additions_file.h"
#include "store/fingering_table.h"
#include "store/sha256.h"

namespace zd::testing {
namespace {

class ScoreWriting : public EditorScenario {
 protected:
  static constexpr const char* kMainProgram = "/opt/suite/ziridavi";

  bool RunGrafik() {
    moduleOutcome = {};
    try {
      moduleOutcome = modules::RunModule(machine->platform, "Grafik", kMainProgram,
                                         [](ModuleApp& app) { score::ScoreScreen(app); });
      return true;
    } catch (const headless::ScriptEnded&) {
      return false;
    }
  }
  // A key the user presses, counted.
  void Press(uint16_t key) {
    Key(key);
    ++pressed;
  }
  void PressText(const std::string& text) {
    Type(text);
    pressed += static_cast<int>(text.size());
  }
  void ChordByName(const std::string& name) {
    Press(score::editkeys::Ctrl('k'));
    PressText(name);
    Press(keys::kEnter);
  }
  std::string Info() const { return Text(22, 1, 80); }

  // The song: in the tablature C by its frets (x32010: string 1 to 5, the
  // cursor going down), Am, F and G7 by name, halves; in the staff a
  // melody c d e f g a h c of quarters; the four chords copied to the end
  // and moved up a fourth; then Dm, G7, C and a last c'.
  void WriteTheSong() {
    PressText("T");
    for (const char* step : {"0", "\x19", "1", "\x19", "0", "\x19", "2", "\x19", "3"}) {
      if (step[0] == '\x19') {
        Press(keys::kDown);
      } else {
        PressText(step);
      }
    }
    Press(keys::CharKey('-'));  // a half
    for (const char* chord : {"Am", "F", "G7"}) {
      Press(keys::kIns);
      ChordByName(chord);
    }
    PressText("T");
    bool first = true;
    for (const char letter : std::string("cdefgahc")) {
      Press(keys::kIns);
      PressText(std::string(1, letter));
      if (first) Press(keys::CharKey('+'));  // a quarter; the next ones go on so
      first = false;
    }
    // Fingerings 1-4 marked, copied, pasted at the end, moved up a fourth.
    Press(keys::kHome);
    Press(keys::kF7);
    for (int i = 0; i < 3; ++i) Press(keys::kRight);
    Press(keys::kF8);
    Press(keys::kEnd);
    Press(score::editkeys::Ctrl('v'));
    Press(keys::kF7);
    for (int i = 0; i < 3; ++i) Press(keys::kLeft);
    Press(score::editkeys::Ctrl('u'));
    PressText("5");
    Press(keys::kEnter);
    Press(keys::kEnd);
    for (const char* chord : {"Dm", "G7", "C"}) {
      Press(keys::kIns);
      ChordByName(chord);
    }
    Press(keys::kIns);
    PressText("c");
  }

  // The fingering's notes entered in the editor as its records hold them,
  // in the order of their slots, each with its sign and the duration. The
  // staff list opens at the fingering's highest note (line 7 while it has
  // none); a choice is set by moving its bullet, so the first option of a
  // group never chosen is taken by going to the next and back.
  void EnterInEditor(const FingeringEntry& entry) {
    Key(keys::kF8);
    int highest = 0;
    int duration = 0;  // as the editor starts
    const auto choose = [this](int now, int wanted) {
      if (now == 0 && wanted == 1) {
        Keys(keys::kDown, keys::kSpace, keys::kUp, keys::kSpace);
        return;
      }
      for (int k = std::max(now, 1); k < wanted; ++k) Key(keys::kDown);
      for (int k = std::max(now, 1); k > wanted; --k) Key(keys::kUp);
      if (wanted != now) Key(keys::kSpace);
    };
    for (std::size_t i = 0; i < 5; ++i) {
      const int p = entry.position[i];
      if (p == 0) continue;
      Pick(highest == 0 ? 7 : highest, p);
      if (highest == 0 || p < highest) highest = p;
      choose(0, entry.kind[i]);
      Key(keys::kTab);
      choose(duration, entry.durationKind);
      Key(keys::kF6);
      duration = entry.durationKind;
    }
    Key(keys::kEsc);
  }

  int pressed = 0;
  modules::ModuleOutcome moduleOutcome;
};

// The song's fingerings; the file ends, as the editor writes it, with the
// empty entry after the last.
std::vector<FingeringEntry> Records(const std::string& bytes) {
  std::vector<FingeringEntry> entries;
  for (std::size_t at = 0; at + 36 <= bytes.size(); at += 36)
    entries.push_back(FingeringEntry::Decode(std::string_view(bytes).substr(at, 36)));
  EXPECT_TRUE(!entries.empty() && !entries.back().InUse());
  if (!entries.empty()) entries.pop_back();
  return entries;
}

TEST_F(ScoreWriting, EveryChangeUndoneLeavesTheFileAsOpenedWithoutAQuestion) {
  SetCurrentSong();
  WriteSong("");
  WriteTheSong();
  int beepsBefore = 0;
  input().Then([&] {
    EXPECT_NE(Info().find("Griff 20 von 20"), std::string::npos) << Info();
    beepsBefore = Beeps();
  });
  for (int i = 0; i < 200; ++i) Key(keys::kAltBackspace);
  input().Then([&] {
    EXPECT_NE(Info().find(" Griff 1 von 1 :   Dauer : 1/4"), std::string::npos) << Info();
    EXPECT_NE(Info().find("Nichts mehr zur"), std::string::npos) << Info();
    EXPECT_GT(Beeps(), beepsBefore);
  });
  Key(keys::kEsc);
  EXPECT_TRUE(RunGrafik());
  EXPECT_EQ(Song(), "");
  EXPECT_FALSE(Exists("lied.zus"));
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(ScoreWriting, TheSongRedoneAndSavedIsTheSongTheEditorWrites) {
  SetCurrentSong();
  WriteSong("");
  WriteTheSong();
  const int keysForTheSong = pressed;
  std::string written;
  input().Then([&] { written = Info(); });
  for (int i = 0; i < 200; ++i) Key(keys::kAltBackspace);
  for (int i = 0; i < 200; ++i) Key(keys::kCtrlY);
  input().Then([&] { EXPECT_NE(Info().find("Griff 20 von 20"), std::string::npos) << Info(); });
  Key(keys::kEsc);
  input().Then([&] { EXPECT_TRUE(ScreenHas("Änderungen speichern ?")); });
  Key(keys::kEnter);  // Ja
  ASSERT_TRUE(RunGrafik());
  const std::string grafik = Song();
  const std::vector<FingeringEntry> entries = Records(grafik);
  ASSERT_EQ(entries.size(), 20u);
  std::cout << "keys for the 20 fingerings: " << keysForTheSong << "\n";
  RecordProperty("keys", keysForTheSong);

  // What the song holds: C as typed, x32010, from string 1 down; a half.
  EXPECT_EQ(entries[0].position, (std::array<int, 5>{12, 14, 17, 19, 21}));
  EXPECT_EQ(entries[0].durationText, "1/2 ");
  // The melody from C5 up by steps to the c' above, quarters.
  const int melody[] = {14, 13, 12, 11, 10, 9, 8, 7};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(entries[static_cast<std::size_t>(4 + i)].position[0], melody[i]) << i;
    EXPECT_EQ(entries[static_cast<std::size_t>(4 + i)].durationText, "1/4 ");
  }
  // The copy a fourth up: F, Dm, B (the B flat, spelled so in F) and C7.
  for (int i = 0; i < 4; ++i) {
    const FingeringEntry& copy = entries[static_cast<std::size_t>(12 + i)];
    const FingeringEntry& original = entries[static_cast<std::size_t>(i)];
    for (std::size_t n = 0; n < 5; ++n) {
      if (original.position[n] == 0) continue;
      EXPECT_EQ(music::SoundingKey(copy.position[n], copy.sign[n]),
                music::SoundingKey(original.position[n], original.sign[n]) + 5);
      EXPECT_NE(copy.sign[n], "#");
    }
  }
  EXPECT_TRUE(std::any_of(entries[14].sign.begin(), entries[14].sign.end(),
                          [](const std::string& s) { return s == "b"; }));
  // The strings typed and chosen by name are kept beside the song.
  const std::string additions = ReadFile("lied.zus");
  EXPECT_NE(additions.find("griff 1 saiten 1 2 3 4 5"), std::string::npos) << additions;

  // The same fingerings through the fingering editor.
  FreshHome();
  SetCurrentSong();
  WriteSong("");
  OpenEditor();
  const std::size_t before = input().script.size();
  for (const FingeringEntry& entry : entries) EnterInEditor(entry);
  std::cout << "keys for the same fingerings in the editor: " << input().script.size() - before
            << "\n";
  Keys(keys::kEsc, keys::kEsc);
  Run();
  EXPECT_EQ(Song(), grafik);
}

// A fret of two digits needs its second digit within 0.6 s; after a pause
// the digit is a fret of its own on the same string.
TEST_F(ScoreWriting, TheSecondDigitOfAFretCountsOnlyRightAfterTheFirst) {
  SetCurrentSong();
  WriteSong("");
  Type("T1");
  input().Move(10, 10);  // the mouse moved between the digits
  Type("2");             // 12 on the high e: the written E6
  Key(keys::kIns);
  Type("1");
  input().Advance(score::kSecondDigitTicks + 1);
  Type("2");  // too late: 2 in place of the 1
  Keys(keys::kEsc, keys::kEnter);
  ASSERT_TRUE(RunGrafik());
  const std::vector<FingeringEntry> entries = Records(Song());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].position[0], 5);
  EXPECT_EQ(entries[1].position[0], 11);  // Fis5
  EXPECT_EQ(entries[1].sign[0], "#");
}

// An empty fingering the cursor leaves goes again; Nein leaves the file.
TEST_F(ScoreWriting, NoEmptyFingeringIsLeftAndNeinKeepsTheFile) {
  SetCurrentSong();
  WriteSong(Rec({14, 0, 0, 0, 0}, "     ", "1/4 ", {1, 0, 0, 0, 0}, 3));
  const std::string opened = Song();
  Keys(keys::kIns, keys::kLeft);
  input().Then([&] { EXPECT_NE(Info().find("Griff 1 von 1"), std::string::npos) << Info(); });
  Type("d");
  Key(keys::kEsc);
  input().Then([&] { EXPECT_TRUE(ScreenHas("Änderungen speichern ?")); });
  Key(keys::AltKey('n'));  // Nein
  ASSERT_TRUE(RunGrafik());
  EXPECT_EQ(Song(), opened);
}

// Both kinds of edit in one run: frets with a note moved to another string
// (<), a chord by name, a letter with its flat, and the additions' dot,
// tie, rest, triplets and metre. Every step is undone back to both files as
// they were opened (Esc then asks nothing), redone, and saved: the song
// file and the additions file are what the store writes for that song.
class MixedWriting : public ScoreWriting {
 protected:
  void Open() {
    SetCurrentSong();
    const std::string rec = Rec({14, 0, 0, 0, 0}, "     ", "1/4 ", {1, 0, 0, 0, 0}, 3);
    opened = rec + rec + rec;
    WriteSong(opened);
    openedAdditions =
        "ziridavi-zusatz 1\nlied " + Sha256Hex(opened) + "\ntakt 3/4\ngriff 2 punktiert\n";
    WriteFile("lied.zus", openedAdditions);
  }
  void Edit() {
    Press(keys::CharKey('.'));  // fingering 1 dotted
    Press(keys::kIns);          // a new fingering 2; the dotted 2 becomes 3
    PressText("T");
    PressText("3");  // G on the high e
    Press(keys::kDown);
    PressText("0");  // the open B
    Press(keys::kDown);
    PressText("0");             // the open G
    Press(keys::CharKey('<'));  // the open G to the D string, fret 5
    Press(keys::CharKey('~'));  // held into the next
    Press(keys::CharKey('p'));  // a quarter rest after it
    PressText("T");
    Press(keys::kEnd);
    Press(keys::kIns);
    PressText("eb");  // fingering 5: an E flat
    Press(keys::kIns);
    ChordByName("Am");  // fingering 6
    for (int k = 0; k < 3; ++k) {
      Press(score::editkeys::Ctrl('t'));  // 6, 5, 4: one triplet group
      if (k < 2) Press(keys::kLeft);
    }
    Press(keys::CharKey('m'));
    for (int i = 0; i < 5; ++i) Press(keys::kBackspace);
    PressText("6/8");
    Press(keys::kF8);
  }
  std::string opened, openedAdditions;
};

TEST_F(MixedWriting, UndoneToTheFilesAsOpenedRedoneAndSavedAsTheStoreWritesThem) {
  Open();
  Edit();
  for (int i = 0; i < 100; ++i) Key(keys::kAltBackspace);
  bool asked = false;
  input().Then([&] {
    EXPECT_NE(Info().find(" Griff 1 von 3 :"), std::string::npos) << Info();
    EXPECT_NE(Info().find("Nichts mehr zur"), std::string::npos) << Info();
  });
  Key(keys::kEsc);
  input().Then([&] { asked = ScreenHas("Änderungen speichern ?"); });
  ASSERT_TRUE(RunGrafik());
  EXPECT_FALSE(asked);
  EXPECT_EQ(Song(), opened);
  EXPECT_EQ(ReadFile("lied.zus"), openedAdditions);

  Edit();
  for (int i = 0; i < 100; ++i) Key(keys::kAltBackspace);
  for (int i = 0; i < 100; ++i) Key(keys::kCtrlY);
  Key(keys::kEsc);
  input().Then([&] { asked = ScreenHas("Änderungen speichern ?"); });
  Key(keys::kEnter);  // Ja
  ASSERT_TRUE(RunGrafik());
  EXPECT_TRUE(asked);
  const std::string git = Song();
  const std::string zus = ReadFile("lied.zus");
  const std::vector<FingeringEntry> entries = Records(git);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[1].position, (std::array<int, 5>{10, 15, 17, 0, 0}));  // G5 B4 G4, written
  EXPECT_EQ(entries[4].sign[0], "b");
  EXPECT_EQ(zus.substr(0, 23 + 64), "ziridavi-zusatz 1\nlied " + Sha256Hex(git));
  for (const char* line :
       {"\ntakt 6/8\n", "\ngriff 1 punktiert\n", "\ngriff 2 bindung\n", "\ngriff 2 pause 1/4\n",
        "\ngriff 2 saiten 1 2 4", "\ngriff 3 punktiert\n", "\ngriff 4 triole\n",
        "\ngriff 5 triole\n", "\ngriff 6 triole\n"}) {
    EXPECT_NE(zus.find(line), std::string::npos) << line << zus;
  }
  EXPECT_EQ(zus.find("griff 2 punktiert"), std::string::npos) << "renumbered with its fingering";

  // The store's own save of the same song over the files as opened.
  const SongAdditions additions = ReadAdditionsFile(home, "lied", git).additions;
  FreshHome();
  SetCurrentSong();
  WriteSong(opened);
  WriteFile("lied.zus", openedAdditions);
  const std::string folder = home, name = "lied";
  SongInMemory store(folder, name);
  ASSERT_TRUE(LoadSongNotes(store));
  for (std::size_t k = 0; k < entries.size(); ++k) store.fingeringTable[k + 1] = entries[k];
  store.additions = additions;
  SaveSongNotes(store);
  EXPECT_EQ(Song(), git);
  EXPECT_EQ(ReadFile("lied.zus"), zus);
}

// An additions file of other bytes is kept aside as NAME.zus.alt before
// Grafik's save writes the song and the additions of its new bytes.
TEST_F(MixedWriting, AnUnmatchedAdditionsFileIsKeptAsideByTheSave) {
  SetCurrentSong();
  const std::string rec = Rec({14, 0, 0, 0, 0}, "     ", "1/4 ", {1, 0, 0, 0, 0}, 3);
  WriteSong(rec + rec);
  const std::string other =
      "ziridavi-zusatz 1\nlied " + Sha256Hex("other bytes") + "\ngriff 1 punktiert\n";
  WriteFile("lied.zus", other);
  Key(keys::kEnter);  // the report that the file is not used
  PressText("T");
  PressText("5");             // A on the high e, fingering 1
  Press(keys::CharKey('.'));  // dotted
  Key(keys::kEsc);
  Key(keys::kEnter);  // Ja
  ASSERT_TRUE(RunGrafik());
  EXPECT_EQ(ReadFile("lied.zus.alt"), other);
  const std::string zus = ReadFile("lied.zus");
  EXPECT_EQ(zus.substr(0, 23 + 64), "ziridavi-zusatz 1\nlied " + Sha256Hex(Song()));
  EXPECT_NE(zus.find("\ngriff 1 punktiert\n"), std::string::npos) << zus;
  // The C stays on the B string where the program put it; the A beside it.
  EXPECT_NE(zus.find("\ngriff 1 saiten 0 1\n"), std::string::npos) << zus;
}

}  // namespace
}  // namespace zd::testing
