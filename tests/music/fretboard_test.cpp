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

// The chord of `notes` placed as a song of its own, each placing checked to
// be playable.
std::vector<ChordPlaces> PlacedAlone(const std::string& notes, const TuningChoice& choice) {
  const music::Chord chord = ChordOf(notes);
  const std::vector<ChordPlaces> song = PlaceSong({chord}, choice);
  for (const ChordPlaces& places : song) ExpectPlayable(chord, places, choice);
  return song;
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
      // Five stopped notes, two of them side by side at one fret: one
      // finger laid flat holds those two, four fingers do.
      {"five stopped notes for four fingers",
       standard,
       "D4 A3 F3 C3 F2",
       "1 3 3 2 3 x",
       {P, P, P, P, P}},
      // Five stopped notes, no two side by side at one fret, one alone on
      // the lowest: five fingers, so one note is left out, and it is the F
      // the chord holds twice, not its bass nor a note it has once.
      {"more stopped notes than fingers",
       standard,
       "D4 A3 F3 H2 F2",
       "1 2 x 2 3 x",
       {P, P, NoRoom, P, P}},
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
    const std::vector<ChordPlaces> song = PlacedAlone(c.notes, c.choice);
    ASSERT_EQ(song.size(), 1u);
    EXPECT_EQ(Shape(song[0]), c.shape);
    EXPECT_EQ(Marks(song[0]), c.marks);
  }
}

// The shapes a guitarist knows, pinned fret by fret: what a chord chart
// gives for the notes, where the notes leave a choice of strings.
TEST(Fretboard, HandShapesAGuitaristKnows) {
  struct Case {
    const char* what;
    TuningChoice choice;
    std::string notes;  // sounding, in any order
    std::string shape;  // string 6 to 1
  };
  const TuningChoice standard{};
  const TuningChoice dropD{Tuning::DropD, 0};
  const Case cases[] = {
      // The CAGED shapes, each open and moved up the neck with a barre.
      {"C shape: C", standard, "C3 E3 G3 C4 E4", "x 3 2 0 1 0"},
      {"C shape: D", standard, "D3 Fis3 A3 D4 Fis4", "x 5 4 2 3 2"},
      {"C shape: E", standard, "E3 Gis3 H3 E4 Gis4", "x 7 6 4 5 4"},
      {"A shape: A", standard, "A2 E3 A3 Cis4 E4", "x 0 2 2 2 0"},
      {"A shape: H", standard, "H2 Fis3 H3 Dis4 Fis4", "x 2 4 4 4 2"},
      {"A shape: D", standard, "D3 A3 D4 Fis4 A4", "x 5 7 7 7 5"},
      {"G shape: G", standard, "G2 H2 D3 G3 H3 G4", "3 2 0 0 0 3"},
      {"G shape: A", standard, "A2 Cis3 E3 A3 Cis4 A4", "5 4 2 2 2 5"},
      {"G shape: H", standard, "H2 Dis3 Fis3 H3 Dis4 H4", "7 6 4 4 4 7"},
      {"E shape: E", standard, "E2 H2 E3 Gis3 H3 E4", "0 2 2 1 0 0"},
      {"E shape: F", standard, "F2 C3 F3 A3 C4 F4", "1 3 3 2 1 1"},
      {"E shape: A", standard, "A2 E3 A3 Cis4 E4 A4", "5 7 7 6 5 5"},
      {"D shape: D", standard, "D3 A3 D4 Fis4", "x x 0 2 3 2"},
      {"D shape: E", standard, "E3 H3 E4 Gis4", "x x 2 4 5 4"},
      {"D shape: F", standard, "F3 C4 F4 A4", "x x 3 5 6 5"},
      // The bass on the low E, the open D string inside, no barre over a
      // string that is not to sound.
      {"D/Fis", standard, "Fis2 D3 A3 D4 Fis4", "2 x 0 2 3 2"},
      // Low and in one piece rather than a barre with a string muted inside.
      {"Es major", standard, "Es3 B3 Es4 G4", "x x 1 3 4 3"},
      // Drop D: the power chords with one finger across the low strings,
      // open strings where they fit, and the barre shapes.
      {"drop D: D5", dropD, "D2 A2 D3", "0 0 0 x x x"},
      {"drop D: E5", dropD, "E2 H2 E3", "2 2 2 x x x"},
      {"drop D: G5", dropD, "G2 D3 G3", "5 5 5 x x x"},
      {"drop D: A5 on the open A", dropD, "A2 E3 A3", "x 0 2 2 x x"},
      {"drop D: F, one finger over three strings and two more", dropD, "F2 C3 F3 A3 C4",
       "3 3 3 2 1 x"},
      {"drop D: Fis, the F shape a fret up", dropD, "Fis2 Cis3 Fis3 Ais3 Cis4", "4 4 4 3 2 x"},
      {"drop D: As, three frets up", dropD, "As2 Es3 As3 C4 Es4", "6 6 6 5 4 x"},
      {"drop D: G barred", dropD, "G2 D3 G3 H3 D4 G4", "5 5 5 4 3 3"},
      {"DADGAD: As with its root", {Tuning::Dadgad, 0}, "As2 Es3 As3 C4 Es4", "6 6 6 5 6 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ChordPlaces> song = PlacedAlone(c.notes, c.choice);
    ASSERT_EQ(song.size(), 1u);
    EXPECT_EQ(Shape(song[0]), c.shape);
  }
}

// Fingerings one after another, each pinned: the hand keeps its shape and
// position where the music lets it.
TEST(Fretboard, PassagesKeepTheHandInItsShape) {
  struct Case {
    const char* what;
    TuningChoice choice;
    std::vector<std::string> fingerings;  // sounding notes
    std::vector<std::string> shapes;      // string 6 to 1
  };
  const Case cases[] = {
      // Travis picking in C: the thumb on the strings 4 to 6, the melody
      // on the high strings inside the C chord.
      {"a Travis bar in C",
       {},
       {"C3 C4", "G3", "E3 E4", "G3", "G2 D4", "G3", "E3 C4", "G3"},
       {"x 3 x x 1 x", "x x x 0 x x", "x x 2 x x 0", "x x x 0 x x", "3 x x x 3 x", "x x x 0 x x",
        "x x 2 x 1 x", "x x x 0 x x"}},
      // The melody's A on the high E string's 5th fret is the little
      // finger's stretch from the C chord: the hand stays, and the C4 stays
      // on the B string's 1st fret.
      {"a Travis bar reaching up to the A",
       {},
       {"C3 C4", "G3", "E3 A4", "G3", "G2 G4", "G3", "E3 C4", "G3"},
       {"x 3 x x 1 x", "x x x 0 x x", "x x 2 x x 5", "x x x 0 x x", "3 x x x x 3", "x x x 0 x x",
        "x x 2 x 1 x", "x x x 0 x x"}},
      // High up the neck the thumb still keeps to the low strings: the B3
      // on the low E at the 19th fret, not on the open B string.
      {"a Travis bar at the 16th fret",
       {},
       {"E2 Gis5", "H3 E5", "E2 H5", "H3 E5"},
       {"0 x x x x 16", "19 x x x 17 x", "0 x x x x 19", "19 x x x 17 x"}},
      // Open G with the capo on the 2nd fret: A7 between a chord at the 5th
      // and one at the 8th fret stays between them.
      {"open G, capo 2: A7 between the 5th and the 8th fret",
       {Tuning::OpenG, 2},
       {"A2 D3 A3 D4 Fis4 A4", "A2 E3 G3 A3 Cis4 E4", "C3 F3 C4 F4 A4"},
       {"5 5 5 5 5 5", "5 7 3 0 0 0", "8 8 8 8 8 x"}},
      // A melody that climbs over fifteen frets and back: the pentatonic
      // box at the 8th fret, up the high E string, and down in the box at
      // the 12th, never a jump back to the first position.
      {"a melody over twelve frets",
       {},
       {"E4", "G4", "A4", "C5", "D5", "E5", "G5", "A5", "H5", "A5", "G5", "E5", "D5", "C5", "A4"},
       {"x x x x x 0", "x x x x 8 x", "x x x x 10 x", "x x x x x 8", "x x x x x 10", "x x x x x 12",
        "x x x x x 15", "x x x x x 17", "x x x x x 19", "x x x x x 17", "x x x x x 15",
        "x x x x x 12", "x x x x 15 x", "x x x x 13 x", "x x x 14 x x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<music::Chord> chords;
    for (const std::string& f : c.fingerings) chords.push_back(ChordOf(f));
    const std::vector<ChordPlaces> song = PlaceSong(chords, c.choice);
    ASSERT_EQ(song.size(), chords.size());
    std::vector<std::string> shapes;
    for (std::size_t i = 0; i < song.size(); ++i) {
      ExpectPlayable(chords[i], song[i], c.choice);
      shapes.push_back(Shape(song[i]));
    }
    EXPECT_EQ(shapes, c.shapes);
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
