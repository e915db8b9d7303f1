// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alt+Backspace in the editor, through the whole program: a fingering lost
// with one Esc comes back, the edits since the editor was opened are taken
// back one by one, newest first, from "Griffauswahl" and from the staff
// list, each with a line saying what came back, and a beep when nothing is
// left.
#include <gtest/gtest.h>

#include <string>

#include "editor_scenario.h"

namespace zd::testing {
namespace {

const std::string kEnd = Rec({0, 0, 0, 0, 0});

// Fingerings 1..n, fingering k with its one note on position 10 + k, as a
// file made elsewhere holds them (blank signs).
std::string Fingerings(int n) {
  std::string bytes;
  for (int k = 1; k <= n; ++k) bytes += Rec({10 + k, 0, 0, 0, 0}, "     ", "1/4 ", {}, 3);
  return bytes;
}

class EditorUndo : public EditorScenario {
 protected:
  void Undo() { Key(keys::kAltBackspace); }
  // Calls up fingering k, whose only note is on 10 + k, and picks that note.
  void PickOnlyNote(int k) {
    Command(std::to_string(k), keys::kF8);
    Pick(10 + k, 10 + k);
  }
  void ExpectNotice(const std::string& line) {
    input().Then([this, line] {
      EXPECT_TRUE(RowHas(8, " Hinweis ")) << screen().Dump();
      EXPECT_TRUE(ScreenHas(line)) << screen().Dump();
    });
  }
};

// The only note of fingering 2 deleted with Esc takes the whole fingering
// with it; Alt+Backspace in "Griffauswahl" brings it back, and the field
// proposes it.
TEST_F(EditorUndo, AFingeringDeletedWithItsOnlyNoteComesBack) {
  SetCurrentSong();
  WriteSong(Fingerings(3) + kEnd);
  OpenEditor();
  PickOnlyNote(2);
  Key(keys::kEsc);  // " löschen ": the only note, so the fingering
  input().Then([this] { EXPECT_EQ(Field(), "3   "); });
  Undo();
  ExpectNotice(" Löschen von Griff 2 zurückgenommen ");
  Key(keys::kEnter);
  input().Then([this] {
    EXPECT_EQ(Header(), "          Griffauswahl           ");
    EXPECT_EQ(Field(), "2   ");
  });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Song(), Fingerings(3) + kEnd);
}

// A change, an insertion and a deletion, taken back newest first; then
// there is nothing left, and the key beeps.
TEST_F(EditorUndo, EveryEditSinceTheEditorWasOpenedStepByStep) {
  SetCurrentSong();
  WriteSong(Fingerings(3) + kEnd);
  OpenEditor();
  PickOnlyNote(1);
  Keys(keys::kDown, keys::kSpace, keys::kF6);  // "#"
  Key(keys::kEsc);                             // the staff list: back
  Command("2", keys::kF9);                     // an empty fingering at 2
  Command("1", keys::kF6);                     // fingering 1 deleted
  input().Then([this] {
    EXPECT_EQ(Field(), "2   ");
    EXPECT_EQ(Beeps(), 0);
  });
  Undo();
  ExpectNotice(" Löschen von Griff 1 zurückgenommen ");
  Key(keys::kEnter);
  Undo();
  ExpectNotice(" Einfügen bei Griff 2 zurückgenommen ");
  Key(keys::kEnter);
  Undo();
  ExpectNotice(" Änderung an Griff 1 zurückgenommen ");
  Key(keys::kEnter);
  input().Then([this] {
    EXPECT_EQ(Field(), "1   ");
    EXPECT_EQ(Beeps(), 0);
  });
  Undo();
  input().Then([this] {
    // Nothing left: the beep, no notice, the dialog as it was.
    EXPECT_EQ(Beeps(), 1);
    EXPECT_FALSE(ScreenHas("zurückgenommen"));
    EXPECT_EQ(Field(), "1   ");
  });
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingerings(3) + kEnd);
}

// In the staff list: a change to the fingering being edited comes back in
// its own staff list; an edit of another fingering leads to "Griffauswahl",
// which proposes that fingering.
TEST_F(EditorUndo, InTheStaffList) {
  SetCurrentSong();
  WriteSong(Fingerings(3) + kEnd);
  OpenEditor();
  Command("3", keys::kF6);  // fingering 3 deleted
  Command("1", keys::kF8);
  Pick(11, 20);  // a second note on 20 (the list opens at the first note)
  Key(keys::kF6);
  input().Then([this] { EXPECT_EQ(Text(15, 3, 34), Shown(20, Head())); });
  Undo();
  ExpectNotice(" Änderung an Griff 1 zurückgenommen ");
  Key(keys::kEnter);
  input().Then([this] {
    // The same fingering's staff list, without the note on 20.
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 1 (1/4 )"));
    EXPECT_EQ(Text(15, 3, 34), Shown(20));
  });
  Undo();
  ExpectNotice(" Löschen von Griff 3 zurückgenommen ");
  Key(keys::kEnter);
  input().Then([this] {
    EXPECT_EQ(Header(), "          Griffauswahl           ");
    EXPECT_EQ(Field(), "3   ");
  });
  Command("3", keys::kF8);
  Undo();  // nothing left: the beep, and the staff list stays
  input().Then([this] {
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(ScreenHas(" Griff-Nr. 3 (1/4 )"));
  });
  Keys(keys::kEsc, keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Song(), Fingerings(3) + kEnd);
}

// What was taken back belongs to the editor's run: once the editor was left
// (and the song saved), opening it again starts with nothing to take back.
TEST_F(EditorUndo, LeavingTheEditorEndsWhatCanBeTakenBack) {
  SetCurrentSong();
  WriteSong(Fingerings(2) + kEnd);
  OpenEditor();
  Command("1", keys::kF6);
  Key(keys::kEsc);
  OpenEditor();
  Undo();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(ScreenHas("zurückgenommen"));
  EXPECT_EQ(Song(), Rec({12, 0, 0, 0, 0}, "     ", "1/4 ", {}, 3) + kEnd + kEnd);
}

}  // namespace
}  // namespace zd::testing
