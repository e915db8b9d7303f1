// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The edits of a song as values: frets on strings, letters on the staff,
// signs, durations, fingerings, ranges and transposition.
#include "music/song_writing.h"

#include <gtest/gtest.h>

#include "music/song_music.h"

namespace zd::edit {
namespace {

tab::TuningChoice Standard(int capo = 0) {
  return {tab::Tuning::Standard, capo};
}

// A song of one-note fingerings on the given positions, all quarters.
Song Melody(std::initializer_list<int> positions) {
  Song song;
  for (const int p : positions) {
    FingeringEntry entry;
    entry.position[0] = p;
    entry.sign[0] = "";
    entry.kind[0] = 1;
    entry.durationText = "1/4";
    entry.durationKind = 3;
    song.table.push_back(entry);
    song.added.push_back({});
  }
  return song;
}

const FingeringEntry& At(const Song& song, int k) {
  return song.table[static_cast<std::size_t>(k)];
}

struct FretCase {
  int capo, fifths, string, fret;
  int position;
  const char* sign;
};

TEST(SetFret, PutsTheWrittenNoteAnOctaveAboveTheSoundSpelledByTheKey) {
  const FretCase cases[] = {
      {0, 0, 1, 0, 12, ""},    // open e: sounds E4, written E5
      {0, 0, 6, 0, 26, ""},    // low E: written E3
      {0, 0, 2, 1, 14, ""},    // C on the B string: written C5
      {0, 0, 3, 1, 17, "#"},   // Gis, sharps in C
      {0, -1, 3, 1, 16, "b"},  // As in F major
      {0, 2, 4, 4, 18, "#"},   // Fis in D major
      {0, 0, 1, 19, 1, ""},    // the neck's last fret: written B6, the top
      {2, 0, 1, 0, 11, "#"},   // capo 2: the open e sounds Fis
  };
  for (const FretCase& c : cases) {
    Song song = Melody({});
    song.wide.fifths = c.fifths;
    const Edit edit = SetFret(song, 1, c.string, c.fret, Standard(c.capo), {});
    SCOPED_TRACE(std::to_string(c.string) + "/" + std::to_string(c.fret));
    ASSERT_TRUE(edit.Done()) << edit.refusal;
    ASSERT_EQ(edit.song.Count(), 1);
    EXPECT_EQ(At(edit.song, 1).position[0], c.position);
    EXPECT_EQ(At(edit.song, 1).sign[0], c.sign);
    EXPECT_EQ(At(edit.song, 1).kind[0], KindOfSign(c.sign));
    EXPECT_EQ(edit.song.added[1].strings[0], c.string);
    EXPECT_EQ(At(edit.song, 1).durationText, "1/4");
  }
}

TEST(SetFret, RefusesFretsPastTheNeckAndASixthNoteWithAReason) {
  EXPECT_EQ(SetFret(Melody({}), 1, 1, 20, Standard(), {}).refusal, "Bünde 0 bis 19");
  EXPECT_EQ(SetFret(Melody({}), 1, 1, 15, Standard(5), {}).refusal, "Bünde 0 bis 14");
  Song song = Melody({});
  const int frets[] = {0, 1, 0, 2, 3};
  for (int s = 1; s <= 5; ++s) song = SetFret(song, 1, s, frets[s - 1], Standard(), {}).song;
  const Edit sixth = SetFret(song, 1, 6, 0, Standard(), {});
  EXPECT_EQ(sixth.refusal, "Ein Griff hat höchstens fünf Töne");
  EXPECT_EQ(sixth.song, song);
}

TEST(SetFret, ReplacesTheNoteOnThatStringKeptOrShown) {
  Song song = SetFret(Melody({}), 1, 2, 1, Standard(), {}).song;  // C5 on string 2
  song = SetFret(song, 1, 2, 3, Standard(), {}).song;             // D5 in its place
  EXPECT_EQ(At(song, 1).position[0], 13);
  EXPECT_EQ(At(song, 1).position[1], 0);
  // A note the program placed: the tablature shows it on string 3.
  Song chosen = Melody({17});  // written G4, the open G string
  chosen = SetFret(chosen, 1, 3, 2, Standard(), {3, 0, 0, 0, 0}).song;
  EXPECT_EQ(At(chosen, 1).position[0], 16);  // written A4
  EXPECT_EQ(At(chosen, 1).position[1], 0);
  // The same pitch on another string moves there: a fingering holds it once.
  Song moved = SetFret(Melody({}), 1, 1, 0, Standard(), {}).song;  // E5 on string 1
  moved = SetFret(moved, 1, 2, 5, Standard(), {1, 0, 0, 0, 0}).song;
  EXPECT_EQ(At(moved, 1).position[1], 0);
  EXPECT_EQ(moved.added[1].strings[0], 2);
}

TEST(RemoveOnString, TakesTheNoteOfThatStringOnly) {
  Song song = SetFret(Melody({}), 1, 1, 0, Standard(), {}).song;
  song = SetFret(song, 1, 2, 1, Standard(), {}).song;
  const Edit removed = RemoveOnString(song, 1, 1, {});
  ASSERT_TRUE(removed.Done());
  EXPECT_EQ(At(removed.song, 1).position[0], 0);
  EXPECT_EQ(At(removed.song, 1).position[1], 14);
  EXPECT_EQ(RemoveOnString(song, 1, 4, {}).refusal, "Auf dieser Saite liegt kein Ton");
}

struct LetterCase {
  char letter;
  int previous, fifths;
  int position;
  const char* sign;
};

// < and >: the note seen on a string to the next one that can sound it,
// towards string 6 or string 1; a note kept on that string gives it up.
TEST(MoveToNextString, GoesToTheNextStringThatSoundsTheNoteAndTakesIt) {
  // G major's open B and G, typed on strings 2 and 3.
  Song song = SetFret(Melody({}), 1, 2, 0, Standard(), {}).song;
  song = SetFret(song, 1, 3, 0, Standard(), {}).song;
  ASSERT_EQ(song.added[1].strings, (Strings{2, 3, 0, 0, 0}));
  int moved = 0;
  const Edit down = MoveToNextString(song, 1, 2, +1, Standard(), {2, 3, 0, 0, 0}, &moved);
  ASSERT_TRUE(down.Done()) << down.refusal;
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(down.song.added[1].strings, (Strings{3, 0, 0, 0, 0}));
  EXPECT_EQ(At(down.song, 1).position, At(song, 1).position) << "the notes stay";
  // The open G (G3) up: no string above the G string sounds it.
  const Edit up = MoveToNextString(song, 1, 3, -1, Standard(), {2, 3, 0, 0, 0}, &moved);
  EXPECT_FALSE(up.Done());
  EXPECT_EQ(up.song, song);
  // B3 up from the G string: back to the B string; nothing on string 4.
  const Edit back = MoveToNextString(down.song, 1, 3, -1, Standard(), {3, 4, 0, 0, 0}, &moved);
  ASSERT_TRUE(back.Done()) << back.refusal;
  EXPECT_EQ(moved, 2);
  EXPECT_FALSE(MoveToNextString(song, 1, 4, +1, Standard(), {2, 3, 0, 0, 0}, &moved).Done());
  // The high e's top fret cannot go further down than the strings that reach it.
  const Song high = SetFret(Melody({}), 1, 1, 19, Standard(), {}).song;
  EXPECT_FALSE(MoveToNextString(high, 1, 1, +1, Standard(), {1, 0, 0, 0, 0}, &moved).Done());
}

TEST(AddLetter, TakesThePositionNearestThePreviousNote) {
  const LetterCase cases[] = {
      {'c', 15, 0, 14, ""},                        // from the middle line B4 a step up to C5
      {'f', 15, 0, 18, ""},                        // F4 three steps down, not F5 four up
      {'f', 15, 1, 18, "#"},                       // G major: Fis
      {'h', 15, -1, 15, "b"},                      // F major: the h is B flat
      {'h', 15, 0, 15, ""},   {'c', 1, 0, 7, ""},  // near the top
      {'e', 28, 0, 26, ""},                        // near the bottom
  };
  for (const LetterCase& c : cases) {
    Song song = Melody({});
    song.wide.fifths = c.fifths;
    int slot = -1;
    const Edit edit = AddLetter(song, 1, c.letter, c.previous, &slot);
    SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.previous));
    ASSERT_TRUE(edit.Done());
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(At(edit.song, 1).position[0], c.position);
    EXPECT_EQ(At(edit.song, 1).sign[0], c.sign);
  }
  EXPECT_EQ(AddLetter(Melody({}), 1, 'x', 15, nullptr).refusal, "Tonnamen: c d e f g a h");
}

TEST(NoteMoves, SignsStepsAndOctavesWithinTheStaff) {
  const Song song = Melody({14});  // C5
  EXPECT_EQ(At(SetSign(song, 1, 0, '#').song, 1).sign[0], "#");
  EXPECT_EQ(At(SetSign(song, 1, 0, '#').song, 1).kind[0], 2);
  EXPECT_EQ(At(SetSign(SetSign(song, 1, 0, 'b').song, 1, 0, 'n').song, 1).kind[0], 1);
  EXPECT_EQ(At(MoveNote(song, 1, 0, 1).song, 1).position[0], 13);
  EXPECT_EQ(At(MoveNote(song, 1, 0, -7).song, 1).position[0], 21);
  Song g = song;
  g.wide.fifths = 1;
  EXPECT_EQ(At(MoveNote(g, 1, 0, -4).song, 1).sign[0], "#");  // down to F: Fis in G
  EXPECT_EQ(MoveNote(Melody({1}), 1, 0, 1).refusal, "Höher geht es nicht");
  EXPECT_EQ(MoveNote(Melody({24}), 1, 0, -7).refusal, "Tiefer geht es nicht");
  EXPECT_EQ(SetSign(song, 1, 1, '#').refusal, "Kein Ton zum Ändern");
}

TEST(Durations, HalveAndDoubleWithinWholeAndThirtySecond) {
  struct Case {
    const char* from;
    const char* halved;
    const char* doubled;
  };
  const Case cases[] = {
      {"1/4", "1/8", "1/2"},
      {"1/1", "1/2", nullptr},
      {"1/32", nullptr, "1/16"},
      {"", "1/8", "1/2"},  // none counts as the quarter it plays
  };
  for (const Case& c : cases) {
    Song song = Melody({14});
    song.table[1].durationText = c.from;
    const Edit halved = Halve(song, 1), doubled = Double(song, 1);
    SCOPED_TRACE(c.from);
    if (c.halved) {
      EXPECT_EQ(At(halved.song, 1).durationText, c.halved);
      EXPECT_EQ(music::NoteValueOf(c.halved)->denominator,
                1 << (At(halved.song, 1).durationKind - 1));
    } else {
      EXPECT_EQ(halved.refusal, "Kürzer als 1/32 geht es nicht");
    }
    if (c.doubled) {
      EXPECT_EQ(At(doubled.song, 1).durationText, c.doubled);
    } else {
      EXPECT_EQ(doubled.refusal, "Länger als 1/1 geht es nicht");
    }
  }
}

TEST(Fingerings, InsertCopyDeleteAndNoGapLeft) {
  Song song = Melody({14, 13});
  song.table[2].durationText = "1/8";
  song.table[2].durationKind = 4;
  const Song inserted = InsertEmpty(song, 2).song;
  ASSERT_EQ(inserted.Count(), 3);
  EXPECT_FALSE(At(inserted, 3).InUse());
  EXPECT_EQ(At(inserted, 3).durationText, "1/8");  // goes on as the one before
  EXPECT_EQ(DropIfEmpty(inserted, 3), song);
  EXPECT_EQ(DropIfEmpty(song, 2), song);  // not empty: stays
  const Song copied = InsertCopy(song, 1).song;
  ASSERT_EQ(copied.Count(), 3);
  EXPECT_EQ(At(copied, 2).position, At(song, 1).position);
  EXPECT_EQ(At(copied, 3).position, At(song, 2).position);
  EXPECT_EQ(DeleteFingering(copied, 2).song, song);
  EXPECT_EQ(DeleteFingering(song, 3).refusal, "Kein Griff an dieser Stelle");
  Song full;
  for (int k = 0; k < kFingeringCapacity; ++k) full = InsertCopy(k ? full : Melody({14}), 1).song;
  EXPECT_EQ(full.Count(), kFingeringCapacity);
  EXPECT_EQ(InsertEmpty(full, 5).refusal, "Ein Lied hat höchstens 1000 Griffe");
}

TEST(Ranges, CopyCutPasteKeepTheNotesAndStrings) {
  Song song = Melody({14, 13, 12, 11});
  song.added[2].strings = {2, 0, 0, 0, 0};
  const Song clip = CopyRange(song, 2, 3);
  ASSERT_EQ(clip.Count(), 2);
  const Song cut = CutRange(song, 2, 3).song;
  EXPECT_EQ(cut.Count(), 2);
  EXPECT_EQ(At(cut, 2).position[0], 11);
  EXPECT_EQ(PasteAfter(cut, 1, clip).song, song);
  const Song front = PasteAfter(cut, 0, clip).song;
  EXPECT_EQ(At(front, 1).position[0], 13);
  EXPECT_EQ(front.added[1].strings[0], 2);
  EXPECT_EQ(PasteAfter(song, 1, Song{}).refusal, "Nichts zum Einfügen");
}

TEST(Transpose, SpellsByTheNewKeyAndLetsTheProgramChooseStrings) {
  // C E G, written C5 E5 G5.
  Song song = Melody({14});
  song.table[1].position = {14, 12, 10, 0, 0};
  song.table[1].sign = {"", "", "", "", ""};
  song.added[1].strings = {2, 1, 1, 0, 0};
  struct Case {
    int semitones;
    std::array<int, 3> positions;
    std::array<const char*, 3> signs;
    int fifths;
  };
  const Case cases[] = {
      {2, {13, 11, 9}, {"", "#", ""}, 2},     // D Fis A
      {1, {13, 11, 9}, {"b", "", "b"}, -5},   // Des F As
      {-2, {15, 13, 11}, {"b", "", ""}, -2},  // B D F: the B flat below C5
      {12, {7, 5, 3}, {"", "", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semitones);
    const Edit edit = Transpose(song, 1, 1, c.semitones);
    ASSERT_TRUE(edit.Done()) << edit.refusal;
    const FingeringEntry& e = At(edit.song, 1);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(music::SoundingKey(e.position[i], e.sign[i]),
                music::SoundingKey(song.table[1].position[i], "") + c.semitones);
      EXPECT_EQ(e.sign[i], c.signs[i]);
    }
    EXPECT_EQ(edit.song.wide.fifths, c.fifths);  // the whole song: its key goes along
    EXPECT_EQ(edit.song.added[1].strings, Strings{});
  }
  // Part of a song: the key stays; too high refused as a whole.
  const Song two = PasteAfter(song, 1, CopyRange(song, 1, 1)).song;
  EXPECT_EQ(Transpose(two, 2, 2, 2).song.wide.fifths, 0);
  EXPECT_EQ(Transpose(two, 1, 2, 24).refusal, "Griff 1 läge außerhalb der Notenzeilen");
}

TEST(Transpose, KeySignaturesOfTheNewKey) {
  EXPECT_EQ(TransposedFifths(0, 7), 1);
  EXPECT_EQ(TransposedFifths(0, 5), -1);
  EXPECT_EQ(TransposedFifths(0, 6), 6);  // Fis, not Ges
  EXPECT_EQ(TransposedFifths(2, -2), 0);
  EXPECT_EQ(TransposedFifths(-3, 3), 6);  // Es up three: Fis rather than Ges
}

TEST(Additions, MoveWithTheirFingeringAndTheSongWideOnesStay) {
  SongAdditions additions;
  additions.keyFifths = 1;
  additions.metre = {3, 4};
  additions.fingerings[0].restsAfter = {{4, false}};
  additions.fingerings[2].dotted = true;
  additions.fingerings[3].strings = {3, 0, 0, 0, 0};
  const Song melody = Melody({14, 13, 17});
  const Song song = SongOf(melody.table, 3, additions);
  EXPECT_EQ(song.wide.fifths, 1);
  const SongAdditions after = AdditionsOf(DeleteFingering(song, 1).song, additions);
  EXPECT_EQ(after.metre, additions.metre);
  EXPECT_EQ(after.keyFifths, 1);
  EXPECT_EQ(after.Of(0).restsAfter, additions.fingerings[0].restsAfter);
  EXPECT_TRUE(after.Of(1).dotted);
  EXPECT_EQ(after.Of(2).strings, additions.fingerings[3].strings);
  EXPECT_EQ(after.fingerings.count(3), 0u);
  EXPECT_EQ(AdditionsOf(Transpose(song, 1, 3, 2).song, additions).keyFifths, 3);
}

}  // namespace
}  // namespace zd::edit
