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
      {"D4 G4", "G5/D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(Named(c.notes), c.name);
  }
}

TEST(ChordNames, GermanNamesAsTheFingeringWritesThem) {
  struct Case {
    const char* notes;
    const char* name;
  };
  const Case cases[] = {
      {"H3 Dis4 Fis4 A4", "H7"},    {"B3 D4 F4", "B"},         {"Fis3 A3 Cis4", "Fism"},
      {"Es4 G4 B4", "Es"},          {"As3 C4 Es4", "As"},      {"Gis3 H3 Dis4", "Gism"},
      {"Des4 F4 As4", "Des"},       {"Cis4 Eis4 Gis4", "Cis"}, {"D4 Fis4 A4 Cis5", "Dmaj7"},
      {"Fis3 A3 D4", "D/Fis"},      {"B3 Es4 G4", "Es/B"},     {"Ges3 B3 Des4 Fes4", "Ges7"},
      {"C4 Es4 Ges4 B4", "Esm6/C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    EXPECT_EQ(Named(c.notes), c.name);
  }
}

TEST(ChordNames, NoChordWithoutAKnownSet) {
  for (const char* notes : {"", "C4", "C4 C5", "C4 E4", "C4 Cis4 D4", "C4 E4 G4 H4 D5", "C4 F4 H4",
                            "C3 E4 G4 B4 D5 F5"}) {
    SCOPED_TRACE(notes);
    EXPECT_EQ(Named(notes), "-");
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
