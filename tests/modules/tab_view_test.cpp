// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tablature on the headless screen: frets on their strings, chord
// names on both views, the keys and clicks as on the staff, the tuning
// dialog and what it keeps, the signs for notes without a place.
#include "modules/score/tab_view.h"

#include "modules/module_fixture.h"
#include "modules/open_chords.h"
#include "modules/score/score_screen.h"
#include "modules/score/tuning_dialog.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

using score::kFirstSlotCol;
using score::kSlotWidth;

constexpr uint16_t kT = 0x1454;
constexpr uint16_t kS = 0x1F53;

class TabViewTest : public ModuleScenario {
 protected:
  std::string Info() const { return Text(22, 1, 80); }
  // The layouts the screen makes of the song, for the rows and columns.
  void Lay(const std::vector<Griff>& griffe, const tab::TuningChoice& choice = {}) {
    std::vector<FingeringEntry> table(griffe.size() + 2);
    const std::string bytes = SongBytes(griffe);
    for (std::size_t k = 0; k < griffe.size(); ++k)
      table[k + 1] = DecodeEntry(bytes.substr(k * 36, 36));
    music = music::MusicOf(table, static_cast<int>(griffe.size()));
    tab = score::TabOf(music, choice);
    staff = score::LayOut(music);
    lines = score::LayOutTab(music, tab);
  }
  // What stands on string `s` in the slot of chord `index`.
  std::string Fret(const std::string& dump, int index, int s) const {
    const score::Slot& slot = lines.slots[static_cast<std::size_t>(index)];
    return Cell(dump, score::StringRow(lines, slot.system, s), slot.col, kSlotWidth - 1);
  }
  // Part of a row of a screen dump (rows and columns from 1, UTF-8).
  static std::string Cell(const std::string& dump, int row, int col, int width) {
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
    const std::string line = dump.substr(start, dump.find('\n', start) - start);
    // Box and line glyphs take three bytes: walk by characters.
    std::string out;
    int c = 1;
    for (std::size_t i = 0; i < line.size();) {
      const auto byte = static_cast<unsigned char>(line[i]);
      const std::size_t n = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      if (c >= col && c < col + width) out += line.substr(i, n);
      i += n;
      ++c;
    }
    return out;
  }
  music::Music music;
  score::SongTab tab;
  score::ScoreLayout staff;
  score::ScoreLayout lines;
};

TEST_F(TabViewTest, TTurnsTheStaffIntoSixStringsWithTheChartsFretsAndBack) {
  CurrentSong("lied");
  Song("lied", OpenChords());
  Lay(OpenChords());
  std::string staffScreen, tabScreen, backScreen;
  input().Then([&] { staffScreen = screen().Dump(); });
  Key(kT);
  input().Then([&] { tabScreen = screen().Dump(); });
  Key(kT);
  input().Then([&] { backScreen = screen().Dump(); });
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_EQ(backScreen, staffScreen);
  EXPECT_NE(tabScreen, staffScreen);
  // The open strings' names from the thin E down, TAB beside them.
  const char* names[] = {"e", "H", "G", "D", "A", "E"};
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Cell(tabScreen, score::StringRow(lines, 0, s), 1, 1), names[s - 1]) << tabScreen;
  }
  EXPECT_EQ(Cell(tabScreen, score::StringRow(lines, 0, 2), 3, 1) +
                Cell(tabScreen, score::StringRow(lines, 0, 3), 3, 1) +
                Cell(tabScreen, score::StringRow(lines, 0, 4), 3, 1),
            "TAB");
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    for (int s = 1; s <= 6; ++s) {
      SCOPED_TRACE(s);
      const int fret =
          kOpenChordFrets[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)];
      EXPECT_EQ(Fret(tabScreen, c, s), fret < 0 ? "────" : "─" + std::to_string(fret) + "──")
          << tabScreen;
    }
    // Number, value and name as on the staff.
    const score::Slot& slot = lines.slots[static_cast<std::size_t>(c)];
    EXPECT_EQ(Cell(tabScreen, lines.NumberRow(slot.system), slot.col, 1), std::to_string(c + 1));
    EXPECT_EQ(Cell(tabScreen, lines.SystemTop(slot.system) + lines.systemHeight - 1, slot.col, 3),
              "1/2");
    const std::string name = kOpenChordNames[c];
    EXPECT_EQ(
        Cell(tabScreen, lines.SystemTop(slot.system), slot.col, static_cast<int>(name.size()) + 1),
        name + " ");
    const score::Slot& onStaff = staff.slots[static_cast<std::size_t>(c)];
    EXPECT_EQ(Cell(staffScreen, staff.SystemTop(onStaff.system), onStaff.col,
                   static_cast<int>(name.size()) + 1),
              name + " ")
        << staffScreen;
  }
  // The whole C over the bar line rings on: tied, the same frets.
  const score::Drawn& tied = lines.drawn.back();
  ASSERT_TRUE(tied.tiedIn);
  EXPECT_EQ(Cell(tabScreen, score::StringRow(lines, tied.system, 5), tied.col, 3), "~3─");
  EXPECT_EQ(Cell(tabScreen, score::StringRow(lines, tied.system, 6), tied.col, 3), "───");
}

// A name wider than its slot is never cut (a cut Csus2 would read as a
// sus4): it takes the room of the following slots without a name, and a
// name that follows too soon goes to a second row.
TEST_F(TabViewTest, ChordNamesStandWholeOnBothViews) {
  CurrentSong("lied");
  const std::vector<Griff> griffe = {
      {{kF4, kG4, kB4, kD5}, {"#", " ", " ", " "}, "1/4"},  // Gmaj7/Fis, then room
      {{kE5}, {" "}, "1/4"},                                // no name
      {{kC4, kD4, kG4}, {" ", " ", " "}, "1/4"},            // Csus2, Esus4 right after it
      {{kE4, kA4, kB4}, {" ", " ", " "}, "1/4"},            // Esus4, in the second row
      {{kF4, kA4, kB4, kD5}, {" ", " ", " ", " "}, "1/2"},  // Dm6/F, the last of its system
  };
  Song("lied", griffe);
  Lay(griffe);
  std::string staffScreen, tabScreen;
  input().Then([&] { staffScreen = screen().Dump(); });
  Key(kT);
  input().Then([&] { tabScreen = screen().Dump(); });
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  const struct {
    std::size_t chord;
    const char* name;
    int row;  // among the name rows
  } names[] = {{0, "Gmaj7/Fis", 0}, {2, "Csus2", 0}, {3, "Esus4", 1}, {4, "Dm6/F", 0}};
  for (const auto& [layout, dump] :
       {std::pair{&staff, &staffScreen}, std::pair{&lines, &tabScreen}}) {
    for (const auto& n : names) {
      SCOPED_TRACE(n.name);
      const score::Slot& slot = layout->slots[n.chord];
      const std::string name = n.name;
      // The name and the blank after it.
      EXPECT_EQ(Cell(*dump, layout->SystemTop(slot.system) + n.row, slot.col,
                     static_cast<int>(name.size()) + 1),
                name + " ")
          << *dump;
    }
    // Two name rows, then the numbers.
    EXPECT_EQ(Cell(*dump, layout->SystemTop(0) + 2, layout->slots[0].col, 2), "1 ") << *dump;
  }
}

TEST_F(TabViewTest, KeysDigitsAndClicksMoveTheCursorAsOnTheStaff) {
  CurrentSong("lang");
  std::vector<Griff> griffe;
  for (int k = 0; k < 60; ++k) {
    const Griffe chords = OpenChords();
    griffe.push_back(chords[static_cast<std::size_t>(k % 5)]);
  }
  Song("lang", griffe);
  Lay(griffe);
  ASSERT_GT(lines.ScreenCount(), 1);
  std::vector<std::string> seen;
  const auto look = [&] { input().Then([&] { seen.push_back(Info()); }); };
  Key(kT);
  Key(keys::kRight);
  look();
  Key(keys::kPgDn);
  look();
  Key(keys::kPgUp);
  look();
  // Digits are frets here: the jump goes by F5.
  Key(keys::kF5);
  Type("42");
  Key(keys::kEnter);
  look();
  // A click on the fret row of the next slot on the screen.
  const score::Slot& next = lines.slots[42];
  ASSERT_EQ(lines.ScreenOf(42), lines.ScreenOf(41));
  Click(score::StringRow(lines, next.system, 3), next.col + 1);
  look();
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NE(seen[0].find(" Griff 2 von 60 : "), std::string::npos) << seen[0];
  // PgDn goes to the first fingering of the tablature's next screen.
  const int second = lines.FirstOnScreen(1);
  EXPECT_NE(seen[1].find(" Griff" + std::string(second + 1 < 10 ? " " : " ") +
                         std::to_string(second + 1) + " von"),
            std::string::npos)
      << seen[1];
  EXPECT_NE(staff.FirstOnScreen(1), second) << "the test would not tell the two layouts apart";
  EXPECT_NE(seen[2].find(" Griff 1 von 60 : "), std::string::npos) << seen[2];
  EXPECT_NE(seen[3].find(" Griff 42 von 60 : "), std::string::npos) << seen[3];
  EXPECT_NE(seen[4].find(" Griff 43 von 60 : "), std::string::npos) << seen[4];
}

TEST_F(TabViewTest, TheTuningDialogChangesTheFretsAndKeepsTheChoiceInTheSongFolder) {
  CurrentSong("lied");
  Song("lied", OpenChords());
  Lay(OpenChords(), {tab::Tuning::DropD, 2});
  std::string dialog, after, again;
  Key(kT);
  Key(kS);
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kDown);  // Drop D
  Key(keys::kRight);
  Key(keys::kRight);  // capo on the 2nd fret
  Key(keys::kEnter);
  input().Then([&] { after = screen().Dump(); });
  Key(kS);
  Key(keys::kUp);
  Key(keys::kEsc);  // nothing changes
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_NE(dialog.find("Stimmung"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Drop D    D A D G H E"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Open D    D A D Fis A D"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Kapodaster :  kein"), std::string::npos) << dialog;
  EXPECT_EQ(ReadFile("stimmung.gat"), (TuningRecord{2, 2}.Encode()));
  // The lowest string is a D now, and the frets are counted from the capo:
  // the D chord's top note F sharp 4 lies on the thin E at the 0.
  EXPECT_EQ(Cell(after, score::StringRow(lines, 0, 6), 1, 1), "D") << after;
  for (std::size_t c = 0; c < tab.places.size(); ++c) {
    for (const tab::Place& p : tab.places[c]) {
      if (p.mark != tab::Mark::Placed) continue;
      const std::string fret = std::to_string(p.fret);
      const score::Slot& slot = lines.slots[c];
      EXPECT_EQ(Cell(after, score::StringRow(lines, slot.system, p.string), slot.col + 1,
                     static_cast<int>(fret.size())),
                fret);
    }
  }
  EXPECT_EQ(Fret(after, 4, 1), "─0──") << after;

  // The next start of the module finds the choice again.
  std::string reopened;
  Key(kT);
  input().Then([&] { reopened = screen().Dump(); });
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_EQ(Fret(reopened, 4, 1), "─0──") << reopened;
  EXPECT_EQ(ReadFile("stimmung.gat"), (TuningRecord{2, 2}.Encode()));
}

// The capo by mouse alone: the "-" and "+" of the help line and the capo's
// fret (one up, after the 12th back to none), as the tunings are clicked.
TEST_F(TabViewTest, TheCapoIsSetByClicksInTheTuningDialog) {
  CurrentSong("lied");
  Song("lied", OpenChords());
  std::vector<std::string> capo;
  // A click at a column counted from where a text stands, once the dialog
  // shows it; then what the capo row says.
  const auto clickOn = [&](const std::string& text, int offset) {
    input().Then([this, text, offset] {
      int row = 0, col = 0;
      for (int r = 1; r <= 25 && row == 0; ++r) {
        const std::size_t at = machine->screen.Text(r, 1, 80).find(text);
        if (at != std::string::npos) {
          row = r;
          col = static_cast<int>(at) + 1 + offset;
        }
      }
      ASSERT_NE(row, 0) << text << "\n" << machine->screen.Dump();
      input().script.push_front({headless::ScriptStep::Type::Up, 0, row, col});
      input().script.push_front({headless::ScriptStep::Type::Down, 0, row, col});
    });
    Pause();
    input().Then([&] {
      for (int r = 1; r <= 25; ++r) {
        const std::string line = machine->screen.Text(r, 1, 80);
        const std::size_t at = line.find("Kapodaster :  ");
        if (at != std::string::npos) capo.push_back(line.substr(at + 14, 8));
      }
    });
  };
  Key(kT);
  Key(kS);
  clickOn("- + Kapodaster", 2);   // +
  clickOn("- + Kapodaster", 2);   // +
  clickOn("- + Kapodaster", 2);   // +
  clickOn("- + Kapodaster", 0);   // -
  clickOn("Kapodaster :  ", 14);  // the fret: one up
  clickOn("Open G", 0);
  Key(keys::kEnter);
  Key(kS);
  for (int k = 0; k < 10; ++k) Key(keys::kRight);  // to the 12th fret
  clickOn("Kapodaster :  ", 14);                   // and round to none
  Key(keys::kEnter);
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  EXPECT_EQ(capo, (std::vector<std::string>{"1. Bund ", "2. Bund ", "3. Bund ", "2. Bund ",
                                            "3. Bund ", "3. Bund ", "kein    "}));
  EXPECT_EQ(ReadFile("stimmung.gat"), (TuningRecord{4, 0}.Encode()));
}

TEST_F(TabViewTest, ANoteNoStringCanSoundIsSignedAndNamedInTheInfoLine) {
  CurrentSong("lied");
  // The written C3 sounds C2, below the low E.
  const std::vector<Griff> griffe = {{{kE4, kC3}, {" ", " "}, "1/4"}, {{kE4}, {" "}, "1/4"}};
  Song("lied", griffe);
  Lay(griffe);
  std::string tabScreen, staffInfo, tabInfo, otherInfo;
  input().Then([&] { staffInfo = Info(); });
  Key(kT);
  input().Then([&] {
    tabScreen = screen().Dump();
    tabInfo = Info();
  });
  Key(keys::kRight);
  input().Then([&] { otherInfo = Info(); });
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  const score::Slot& slot = lines.slots[0];
  const int markRow = score::MarkRow(lines, tab, slot.system);
  ASSERT_GT(markRow, score::StringRow(lines, slot.system, 6));
  EXPECT_EQ(Cell(tabScreen, markRow, slot.col, 2), "v ") << tabScreen;
  EXPECT_EQ(Cell(tabScreen, markRow, lines.slots[1].col, 2), "  ") << tabScreen;
  // The E4 sounds E3: the D string at the 2nd fret, and it is not dropped.
  EXPECT_EQ(Fret(tabScreen, 0, 4), "─2──") << tabScreen;
  for (const std::string& info : {staffInfo, tabInfo}) {
    EXPECT_NE(info.find("C3 zu tief für diese Stimmung"), std::string::npos) << info;
  }
  EXPECT_EQ(otherInfo.find("zu tief"), std::string::npos) << otherInfo;
  EXPECT_NE(otherInfo.find("Dauer : 1/4"), std::string::npos) << otherInfo;
}

// A long notice of notes without a place: the chord's note names come first
// and stay whole, the notice follows as far as the line has room.
TEST_F(TabViewTest, TheInfoLineKeepsTheNoteNamesBeforeALongNotice) {
  CurrentSong("lied");
  // Five notes, some of which find no place: the notice is longer than the
  // room the names leave.
  Song("lied", {{{28, 27, 18, 17, 16}, {"#", "#", "#", "#", "#"}, "1/4"}});
  std::string info;
  input().Then([&] { info = Info(); });
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  const std::string names = " Griff 1 von 1 : Ais4 Gis4 Fis4 Dis3 Cis3   ! Ais4 nicht mit";
  EXPECT_EQ(info.substr(0, names.size()), names) << info;
  EXPECT_EQ(Cp437(info).size(), 80u) << info;
}

}  // namespace
}  // namespace zd::testing
