// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strings and frets: the open chords as guitarists hold them, scales, notes
// the guitar cannot sound, every tuning and the capo.
#include "music/fretboard.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace zd::tab {
namespace {

// A sounding note by its German name and octave ("E2" is the low E string,
// "H3" the open B string, "B3" the B flat below it), as written a note
// above: guitar music is written an octave above the sound.
music::Note Sounding(const std::string& name) {
  const char letter = name[0];
  std::size_t at = 1;
  int alter = 0;
  if (name.compare(at, 2, "is") == 0) {
    alter = 1;
    at += 2;
  } else if (name.compare(at, 2, "es") == 0) {
    alter = -1;
    at += 2;
  } else if (name[at] == 's') {  // Es, As
    alter = -1;
    at += 1;
  }
  music::WrittenPitch pitch{letter == 'H' ? 'B' : letter, alter, std::stoi(name.substr(at)) + 1};
  if (letter == 'B') pitch.alter = -1;
  music::Note note;
  note.pitch = pitch;
  note.soundingKey = music::KeyOf(pitch) - 12;
  return note;
}

music::Chord ChordOf(const std::string& names) {
  music::Chord chord;
  std::istringstream in(names);
  for (std::string name; in >> name;) chord.notes.push_back(Sounding(name));
  return chord;
}

// The chord as a tablature shows it, from the lowest string to the highest,
// "x" for a string not played: the open C chord is "x 3 2 0 1 0".
std::string Shape(const ChordPlaces& places) {
  std::string fret[kStrings] = {"x", "x", "x", "x", "x", "x"};
  for (const Place& p : places) {
    if (p.mark == Mark::Placed) fret[kStrings - p.string] = std::to_string(p.fret);
  }
  std::string shape;
  for (const std::string& f : fret) shape += (shape.empty() ? "" : " ") + f;
  return shape;
}

// What holds for every placement: each placed note sounds its pitch on a
// string of its own, on the neck, with the stopped notes in one hand's reach;
// a note not placed has neither string nor fret.
void ExpectPlayable(const music::Chord& chord, const ChordPlaces& places,
                    const TuningChoice& choice) {
  ASSERT_EQ(places.size(), chord.notes.size());
  std::set<int> strings;
  int lowest = 99, highest = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    if (p.mark != Mark::Placed) {
      EXPECT_EQ(p.string, 0);
      EXPECT_EQ(p.fret, 0);
      continue;
    }
    EXPECT_TRUE(strings.insert(p.string).second) << "string " << p.string << " twice";
    EXPECT_GE(p.fret, 0);
    EXPECT_LE(p.fret, HighestFret(choice));
    EXPECT_EQ(SoundingKeyAt(choice, p.string, p.fret), chord.notes[i].soundingKey);
    if (p.fret > 0) {
      lowest = std::min(lowest, p.fret);
      highest = std::max(highest, p.fret);
    }
  }
  if (highest > 0) {
    EXPECT_LE(highest - lowest, 4);
  }
}

std::vector<Mark> Marks(const ChordPlaces& places) {
  std::vector<Mark> marks;
  for (const Place& p : places) marks.push_back(p.mark);
  return marks;
}

constexpr Mark P = Mark::Placed, Low = Mark::BelowRange, High = Mark::AboveRange,
               NoRoom = Mark::NoRoom;

TEST(Fretboard, OneFingeringAtATime) {
  struct Case {
    const char* what;
    TuningChoice choice;
    std::string notes;  // from the highest, as a fingering holds them
    std::string shape;
    std::vector<Mark> marks;
  };
  const TuningChoice standard{};
  const Case cases[] = {
      {"open C", standard, "E4 C4 G3 E3 C3", "x 3 2 0 1 0", {P, P, P, P, P}},
      {"open A minor", standard, "E4 C4 A3 E3 A2", "x 0 2 2 1 0", {P, P, P, P, P}},
      {"open G7 (five of its six strings)",
       standard,
       "F4 G3 D3 H2 G2",
       "3 2 0 0 x 1",
       {P, P, P, P, P}},
      {"open E", standard, "H3 Gis3 E3 H2 E2", "0 2 2 1 0 x", {P, P, P, P, P}},
      {"open D", standard, "Fis4 D4 A3 D3", "x x 0 2 3 2", {P, P, P, P}},
      {"F as a barre", standard, "C4 A3 F3 C3 F2", "1 3 3 2 1 x", {P, P, P, P, P}},
      {"power chord on E", standard, "H2 E2", "0 2 x x x x", {P, P}},
      {"a note in any order", standard, "E3 E4 C3 C4 G3", "x 3 2 0 1 0", {P, P, P, P, P}},
      // Five stopped notes with only one on the lowest fret need five
      // fingers: the top note is left out, the rest is the F shape.
      {"more stopped notes than fingers",
       standard,
       "D4 A3 F3 C3 F2",
       "1 3 3 2 x x",
       {NoRoom, P, P, P, P}},
      // F2 sounds only on the low E string, and so does E2.
      {"two notes for one string", standard, "F2 E2", "0 x x x x x", {NoRoom, P}},
      {"below the low E", standard, "D3 D2", "x x 0 x x x", {P, Low}},
      {"the neck's last fret", standard, "H5", "x x x x x 19", {P}},
      {"above the neck's last fret", standard, "C6 H5", "x x x x x 19", {High, P}},
      {"drop D: the low D", {Tuning::DropD, 0}, "A3 D3 A2 D2", "0 0 0 2 x x", {P, P, P, P}},
      {"drop D: below the low D", {Tuning::DropD, 0}, "Cis2", "x x x x x x", {Low}},
      {"DADGAD open", {Tuning::Dadgad, 0}, "A3 G3 D3 A2 D2", "0 0 0 0 0 x", {P, P, P, P, P}},
      {"DADGAD's top D", {Tuning::Dadgad, 0}, "D4", "x x x x x 0", {P}},
      {"DADGAD above", {Tuning::Dadgad, 0}, "Ais5 A5", "x x x x x 19", {High, P}},
      {"open G open", {Tuning::OpenG, 0}, "H3 G3 D3 G2 D2", "0 0 0 0 0 x", {P, P, P, P, P}},
      // One finger across all strings at the 5th fret makes the C chord.
      {"open G barred on 5", {Tuning::OpenG, 0}, "E4 C4 G3 C3 G2", "5 5 5 5 5 x", {P, P, P, P, P}},
      {"open D open", {Tuning::OpenD, 0}, "A3 Fis3 D3 A2 D2", "0 0 0 0 0 x", {P, P, P, P, P}},
      {"open D's major third", {Tuning::OpenD, 0}, "Fis3", "x x x 0 x x", {P}},
      // The capo's fret is the tablature's 0: the D shape behind a capo on
      // the 2nd fret sounds E major.
      {"D shape behind capo 2",
       {Tuning::Standard, 2},
       "Gis4 E4 H3 E3",
       "x x 0 2 3 2",
       {P, P, P, P}},
      {"capo 2: the low string's open note", {Tuning::Standard, 2}, "Fis2", "0 x x x x x", {P}},
      {"capo 2: below it", {Tuning::Standard, 2}, "F2", "x x x x x x", {Low}},
      {"capo 2: the neck still ends at 19",
       {Tuning::Standard, 2},
       "C6 H5",
       "x x x x x 17",
       {High, P}},
      {"capo 12: E4 on the D string", {Tuning::Standard, 12}, "E4", "x x 2 x x x", {P}},
      {"capo 12: below the capo", {Tuning::Standard, 12}, "D3", "x x x x x x", {Low}},
      {"capo 5 in drop D", {Tuning::DropD, 5}, "G2", "0 x x x x x", {P}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const music::Chord chord = ChordOf(c.notes);
    const std::vector<ChordPlaces> song = PlaceSong({chord}, c.choice);
    ASSERT_EQ(song.size(), 1u);
    ExpectPlayable(chord, song[0], c.choice);
    EXPECT_EQ(Shape(song[0]), c.shape);
    EXPECT_EQ(Marks(song[0]), c.marks);
  }
}

// The single notes of a melody, as (string, fret) pairs.
std::vector<std::pair<int, int>> Melody(const std::string& names, const TuningChoice& choice) {
  std::vector<music::Chord> chords;
  std::istringstream in(names);
  for (std::string name; in >> name;) chords.push_back(ChordOf(name));
  const std::vector<ChordPlaces> song = PlaceSong(chords, choice);
  std::vector<std::pair<int, int>> melody;
  for (std::size_t i = 0; i < song.size(); ++i) {
    ExpectPlayable(chords[i], song[i], choice);
    melody.emplace_back(song[i][0].string, song[i][0].fret);
  }
  return melody;
}

TEST(Fretboard, MelodiesKeepTheHandInPlace) {
  using Melody_ = std::vector<std::pair<int, int>>;
  // The C major scale in the first position, the open strings taken.
  EXPECT_EQ(Melody("C3 D3 E3 F3 G3 A3 H3 C4", {}),
            (Melody_{{5, 3}, {4, 0}, {4, 2}, {4, 3}, {3, 0}, {3, 2}, {2, 0}, {2, 1}}));
  // Up the high E string to its last fret.
  EXPECT_EQ(Melody("E5 Fis5 G5 A5 H5", {}), (Melody_{{1, 12}, {1, 14}, {1, 15}, {1, 17}, {1, 19}}));
  // High up, the low H is taken where the hand is (B string, 12th fret),
  // not on the E string's 7th fret, which each note alone would prefer;
  // and the C before it goes to the B string for the same reason.
  EXPECT_EQ(Melody("C5 D5 E5 H4", {}), (Melody_{{2, 13}, {1, 10}, {1, 12}, {2, 12}}));
  // The same song behind a capo: the same hand, frets counted from it.
  EXPECT_EQ(Melody("D5 E5 Fis5 Cis5", {Tuning::Standard, 2}),
            (Melody_{{2, 13}, {1, 10}, {1, 12}, {2, 12}}));
}

TEST(Fretboard, ASongReadFromItsFingerings) {
  // The open C chord entered on the staff (written an octave up: C4 E4 G4
  // C5 E5), a rest, and the low E below the staff's lowest C (an open
  // string sounds it: E2 is written E3, position 26).
  std::vector<FingeringEntry> table(4);
  table[1].position = {21, 19, 17, 14, 12};
  table[1].sign = {" ", " ", " ", " ", " "};
  table[2].position = {26, 0, 0, 0, 0};
  table[2].sign = {" ", " ", " ", " ", " "};
  table[2].durationText = "1/2 ";
  const music::Music music = music::MusicOf(table, 2);
  ASSERT_EQ(music.chords.size(), 2u);
  const std::vector<ChordPlaces> song = PlaceSong(music.chords, {});
  ASSERT_EQ(song.size(), 2u);
  EXPECT_EQ(Shape(song[0]), "x 3 2 0 1 0");
  EXPECT_EQ(Shape(song[1]), "0 x x x x x");
  EXPECT_TRUE(PlaceSong({}, {}).empty());
  // A fingering without notes keeps its (empty) place in the song.
  const std::vector<ChordPlaces> withRest = PlaceSong({music.chords[0], {}, music.chords[1]}, {});
  ASSERT_EQ(withRest.size(), 3u);
  EXPECT_TRUE(withRest[1].empty());
  EXPECT_EQ(Shape(withRest[2]), "0 x x x x x");
}

TEST(Fretboard, TuningsAndTheirStrings) {
  struct Case {
    Tuning tuning;
    std::string name;
    std::string strings;
    int lowKey;   // string 6 open
    int highKey;  // string 1 open
  };
  const Case cases[] = {
      {Tuning::Standard, "Standard", "E A D G H E", 40, 64},
      {Tuning::DropD, "Drop D", "D A D G H E", 38, 64},
      {Tuning::Dadgad, "DADGAD", "D A D G A D", 38, 62},
      {Tuning::OpenG, "Open G", "D G D G H D", 38, 62},
      {Tuning::OpenD, "Open D", "D A D Fis A D", 38, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TuningName(c.tuning), c.name);
    EXPECT_EQ(StringNames(c.tuning), c.strings);
    EXPECT_EQ(SoundingKeyAt({c.tuning, 0}, 6, 0), c.lowKey);
    EXPECT_EQ(SoundingKeyAt({c.tuning, 0}, 1, 0), c.highKey);
    EXPECT_EQ(SoundingKeyAt({c.tuning, 3}, 1, 2), c.highKey + 5);
  }
  EXPECT_EQ(HighestFret({}), 19);
  EXPECT_EQ(HighestFret({Tuning::Standard, 12}), 7);
  // A capo the neck cannot take counts as none.
  EXPECT_EQ(HighestFret({Tuning::Standard, 13}), 19);
  EXPECT_EQ(SoundingKeyAt({Tuning::Standard, -1}, 6, 0), 40);
}

}  // namespace
}  // namespace zd::tab
