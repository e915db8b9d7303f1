// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chord names: every kind in root position and inverted, German note names
// as the fingering writes them, sets that read two ways, and fingerings
// that are no chord.
#include "music/chord_names.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zd::chords {
namespace {

// A fingering from written note names: "C4 E4 G4", "Fis4", "Es4", "H3"
// (the B natural), "B3" (the B flat).
music::Chord Written(const std::string& names) {
  music::Chord chord;
  std::istringstream in(names);
  for (std::string name; in >> name;) {
    music::WrittenPitch pitch{name[0] == 'H' ? 'B' : name[0], 0, name.back() - '0'};
    const std::string middle = name.substr(1, name.size() - 2);
    if (middle == "is") pitch.alter = 1;
    if (middle == "es" || middle == "s" || name[0] == 'B') pitch.alter = -1;
    music::Note note;
    note.pitch = pitch;
    note.soundingKey = music::KeyOf(pitch) - 12;
    chord.notes.push_back(note);
  }
  return chord;
}

std::string Named(const std::string& names) {
  const std::optional<ChordName> name = NameOf(Written(names));
  return name ? name->text : "-";
}

TEST(ChordNames, EveryKindAndItsInversions) {
  struct Case {
    const char* notes;  // written, in any order
    const char* name;
  };
  const Case cases[] = {
      {"C4 E4 G4", "C"},
      {"E4 G4 C5", "C/E"},
      {"G3 C4 E4", "C/G"},
      {"A3 C4 E4", "Am"},
      {"C4 E4 A4", "Am/C"},
      {"G3 H3 D4 F4", "G7"},
      {"H3 D4 F4 G4", "G7/H"},
      {"F4 G4 H4 D5", "G7/F"},
      {"G3 H3 F4", "G7"},  // without its fifth
      {"C4 E4 G4 H4", "Cmaj7"},
      {"E4 G4 H4 C5", "Cmaj7/E"},
      {"F3 A3 E4", "Fmaj7"},
      {"A3 C4 E4 G4", "Am7"},
      {"G3 A3 C4 E4", "Am7/G"},
      {"D4 F4 C5", "Dm7"},
      {"H3 D4 F4", "Hdim"},
      {"D4 F4 H4", "Hdim/D"},
      {"C4 E4 Gis4", "Caug"},
      {"E4 Gis4 C5", "Eaug"},  // the same notes: named from the bass
      {"C4 D4 G4", "Csus2"},
      {"D4 A4 E5", "Dsus2"},
      {"D4 G4 A4", "Dsus4"},
      {"G3 C4 D4", "Gsus4"},    // Csus2's notes over G: G's sus4
      {"D4 G4 C5", "Csus2/D"},  // neither root in the bass: sus2 first
      {"C4 E4 G4 A4", "C6"},
      {"E4 G4 A4 C5", "Am7/E"},  // neither root in the bass: the seventh chord
      {"A3 C4 Es4 F4", "F7/A"},
      {"F3 As3 C4 D4", "Fm6"},
      {"As3 C4 D4 F4", "Fm6/As"},
      {"C4 E4 G4 B4 D5", "C9"},
      {"C4 E4 B4 D5", "C9"},  // without its fifth, as on the guitar
      {"E4 G4 B4 C5 D5", "C9/E"},
      {"C4 D4 E4 G4", "Cadd9"},
      {"E4 G4 C5 D5", "Cadd9/E"},
      {"E3 H3", "E5"},
      {"A3 E4 A4", "A5"},
      {"G3 D4 G4", "G5"},
      {"A2 E3 E4", "A5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(Named(c.notes), c.name);
  }
}

// The kinds of jazz and folk charts, each in root position, inverted and
// without its fifth where guitarists leave it out; a set with two readings
// takes the one rooted on its bass.
TEST(ChordNames, SeventhsNinthsAndTheirRelatives) {
  struct Case {
    const char* notes;
    const char* name;
  };
  const Case cases[] = {
      {"H2 D3 F3 A3", "Hm7b5"},  // not Dm6/H
      {"D3 F3 A3 H3", "Dm6"},    // the same notes on D
      {"F3 H3 D4 A4", "Dm6/F"},  // neither root in the bass: the kind listed first
      {"C4 Es4 Ges4 A4", "Cdim7"},
      {"Es4 Ges4 A4 C5", "Esdim7"},  // the same notes: named from the bass
      {"A2 E3 G3 D4 E4", "A7sus4"},
      {"D3 A3 C4 G4", "D7sus4"},
      {"G3 D4 F4 C5", "G7sus4"},
      {"G3 D4 A4 C5", "D7sus4/G"},
      {"C3 E3 G3 H3 D4", "Cmaj9"},
      {"C3 E3 H3 D4", "Cmaj9"},  // without its fifth
      {"E3 G3 H3 C4 D4", "Cmaj9/E"},
      {"A2 E3 G3 C4 H4", "Am9"},
      {"A2 G3 C4 H4", "Am9"},  // without its fifth
      {"C3 E3 A3 D4 G4", "C6/9"},
      {"C3 E3 A3 D4", "C6/9"},  // without its fifth
      {"A2 E3 G3 Cis4 B4", "A7b9"},
      {"A2 G3 Cis4 B4", "A7b9"},  // without its fifth
      {"C3 G3 H3 Es4", "Cm(maj7)"},
      {"Es3 G3 C4 H4", "Cm(maj7)/Es"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(Named(c.notes), c.name);
  }
  const std::optional<ChordName> half = NameOf(Written("H2 D3 F3 A3"));
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->kind, Kind::HalfDiminished);
  EXPECT_FALSE(half->slash);
}

TEST(ChordNames, GermanNamesAsTheFingeringWritesThem) {
  struct Case {
    const char* notes;
    const char* name;
  };
  const Case cases[] = {
      {"H3 Dis4 Fis4 A4", "H7"},    {"B3 D4 F4", "B"},
      {"Fis3 A3 Cis4", "Fism"},     {"Es4 G4 B4", "Es"},
      {"As3 C4 Es4", "As"},         {"Gis3 H3 Dis4", "Gism"},
      {"Des4 F4 As4", "Des"},       {"Cis4 Eis4 Gis4", "Cis"},
      {"D4 Fis4 A4 Cis5", "Dmaj7"}, {"Fis3 A3 D4", "D/Fis"},
      {"B3 Es4 G4", "Es/B"},        {"Ges3 B3 Des4 Fes4", "Ges7"},
      {"Es4 Ges4 B4 C5", "Esm6"},   {"Es4 Ges4 A4 C5", "Esdim7"},
      {"B3 D4 As4 Ces5", "B7b9"},   {"Fis3 Cis4 E4 H4", "Fis7sus4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(Named(c.notes), c.name);
  }
}

TEST(ChordNames, NoChordWithoutAKnownSet) {
  // A fourth, and a fifth an octave above the bass, are no power chords.
  for (const char* notes : {"", "C4", "C4 C5", "C4 E4", "C4 Cis4 D4", "C4 E4 G4 H4 Fis5",
                            "C4 F4 H4", "C3 E4 G4 B4 D5 F5", "D4 G4", "G2 D4", "G2 G3 D4"}) {
    SCOPED_TRACE(notes);
    EXPECT_EQ(Named(notes), "-");
  }
}

// The names of a song, one per fingering ("-" for none), from fingerings
// "notes/denominator" ("C3 E4/8" an eighth).
std::vector<std::string> SongNames(const std::vector<std::string>& fingerings) {
  music::Music music;
  for (const std::string& f : fingerings) {
    const std::size_t slash = f.find('/');
    music::Chord chord = Written(f.substr(0, slash));
    chord.number = static_cast<int>(music.chords.size()) + 1;
    chord.value = {std::stoi(f.substr(slash + 1)), true};
    music.chords.push_back(chord);
  }
  std::vector<std::string> names;
  for (const auto& name : NamesOfSong(music)) names.push_back(name ? name->text : "-");
  return names;
}

TEST(ChordNames, ABarOfPickingIsNamedOnceAsALeadSheetNamesIt) {
  struct Case {
    const char* what;
    std::vector<std::string> fingerings;  // written, an octave above the sound
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // Thumb and melody in C: one C for the bar, over the bass of its
      // first beat, though the thumb goes down to G.
      {"a Travis bar",
       {"C4 E5/8", "G4/8", "E4 C5/8", "G4/8", "G3 E5/8", "G4/8", "E4 C5/8", "G4/8"},
       {"C", "-", "-", "-", "-", "-", "-", "-"}},
      // A passing note belongs to the bar's chord.
      {"a Travis bar with a passing D",
       {"C4 E5/8", "G4/8", "E4 C5/8", "G4/8", "G3 D5/8", "G4/8", "E4 C5/8", "G4/8"},
       {"Cadd9", "-", "-", "-", "-", "-", "-", "-"}},
      // Two chords in the bar, one in each half.
      {"arpeggios of C and G",
       {"C4/8", "E4/8", "G4/8", "E4/8", "G3/8", "H3/8", "D4/8", "H3/8"},
       {"C", "-", "-", "-", "G", "-", "-", "-"}},
      {"a chord a beat",
       {"A3/16", "C4/16", "E4/16", "C4/16", "D4/16", "F4/16", "A4/16", "F4/16", "E4/16", "Gis4/16",
        "H4/16", "Gis4/16", "A3/4", "A3/4"},
       {"Am", "-", "-", "-", "Dm", "-", "-", "-", "E", "-", "-", "-", "-", "-"}},
      // A fingering of three pitch classes keeps its own name; picking on
      // in its notes adds none, picking another chord is named.
      {"a strummed chord, then picking in it",
       {"G3 H3 D4 G4/4", "H3/8", "D4/8", "G3 H4/4", "D4/4"},
       {"G", "-", "-", "-", "-"}},
      {"a strummed chord, then picking another",
       {"G3 H3 D4 G4/4", "H3/8", "D4/8", "C4 G4/8", "E4/8", "G4/8", "C5/8"},
       {"G", "-", "-", "C", "-", "-", "-"}},
      {"strummed chords",
       {"C4 E4 G4/4", "A3 C4 E4/4", "F3 A3 C4/4", "G3 H3 D4 F4/4"},
       {"C", "Am", "F", "G7"}},
      // Power chords one after the other are a riff: each named.
      {"a riff of power chords",
       {"E3 H3/4", "G3 D4/4", "A3 E4 A4/4", "E3 H3/4"},
       {"E5", "G5", "A5", "E5"}},
      // Bass and melody that make no chord: no name at all, not even for
      // the fifths among them.
      {"bass and melody", {"C4 G4/4", "D4/4", "G3 D4/4", "E4 F4/4"}, {"-", "-", "-", "-"}},
      // A melody alone has no chord.
      {"a melody", {"C5/4", "D5/4", "E5/4", "F5/4"}, {"-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SongNames(c.fingerings), c.names);
  }
}

TEST(ChordNames, TheRecordForHarmonyExports) {
  const std::optional<ChordName> name = NameOf(Written("Fis3 A3 D4"));
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->root, (music::WrittenPitch{'D', 0, 4}));
  EXPECT_EQ(name->bass, (music::WrittenPitch{'F', 1, 3}));
  EXPECT_TRUE(name->slash);
  EXPECT_EQ(name->kind, Kind::Major);
  const std::optional<ChordName> rooted = NameOf(Written("A3 E4 C5 G5"));
  ASSERT_TRUE(rooted.has_value());
  EXPECT_FALSE(rooted->slash);
  EXPECT_EQ(rooted->kind, Kind::MinorSeventh);
  EXPECT_EQ(Suffix(Kind::Power), "5");
}

}  // namespace
}  // namespace zd::chords
