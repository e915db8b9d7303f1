// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chords by name: the German and international names read, the open
// chords every guitarist learns found on the neck, barre shapes near the
// hand, and every name the chord naming gives read back to its chord.
#include "music/chord_symbols.h"

#include <gtest/gtest.h>

#include <set>

#include "music/chord_names.h"
#include "music/fretboard.h"

namespace zd::chords {
namespace {

std::set<int> Classes(const ChordSymbol& chord) {
  std::set<int> classes;
  for (const int i : chord.intervals) classes.insert((chord.root.PitchClass() + i) % 12);
  return classes;
}

struct NameCase {
  const char* text;
  int root;
  std::set<int> classes;
  int bass;  // -1: the root
};

TEST(ParseChord, ReadsGermanAndInternationalNames) {
  const NameCase cases[] = {
      {"C", 0, {0, 4, 7}, -1},           {"Am", 9, {9, 0, 4}, -1},
      {"G7", 7, {7, 11, 2, 5}, -1},      {"Cmaj7", 0, {0, 4, 7, 11}, -1},
      {"D/Fis", 2, {2, 6, 9}, 6},        {"Hm7b5", 11, {11, 2, 5, 9}, -1},
      {"Esus4", 4, {4, 9, 11}, -1},      {"Asus4", 9, {9, 2, 4}, -1},  // A sus4, not As with "us4"
      {"As", 8, {8, 0, 3}, -1},          {"Es", 3, {3, 7, 10}, -1},
      {"Aadd9", 9, {9, 1, 4, 11}, -1},   {"B", 10, {10, 2, 5}, -1},  // German B: the B flat
      {"Bb", 10, {10, 2, 5}, -1},        {"H7", 11, {11, 3, 6, 9}, -1},
      {"F#m", 6, {6, 9, 1}, -1},         {"Eb", 3, {3, 7, 10}, -1},
      {"Fism7", 6, {6, 9, 1, 4}, -1},    {"Cdim7", 0, {0, 3, 6, 9}, -1},
      {"A7sus4", 9, {9, 2, 4, 7}, -1},   {"Cmaj9", 0, {0, 4, 7, 11, 2}, -1},
      {"Am9", 9, {9, 0, 4, 7, 11}, -1},  {"C6/9", 0, {0, 4, 7, 9, 2}, -1},
      {"A7b9", 9, {9, 1, 4, 7, 10}, -1}, {"Cm(maj7)", 0, {0, 3, 7, 11}, -1},
      {"Dm6/H", 2, {2, 5, 9, 11}, 11},   {"C/E", 0, {0, 4, 7}, 4},
      {" G5 ", 7, {7, 2}, -1},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ChordSymbol> chord = ParseChord(c.text);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->root.PitchClass(), c.root);
    EXPECT_EQ(Classes(*chord), c.classes);
    EXPECT_EQ(chord->bass ? chord->bass->PitchClass() : -1, c.bass);
  }
  for (const char* bad : {"", "X", "Cfoo", "C/", "C/X", "m7", "Hmaj"}) {
    EXPECT_FALSE(ParseChord(bad)) << bad;
  }
}

// The chart's frets from string 6 down to 1, "x" for a string not played.
std::string Chart(const std::vector<Fretted>& voicing) {
  std::string chart(6, 'x');
  for (const Fretted& f : voicing)
    chart[static_cast<std::size_t>(6 - f.string)] = "0123456789"[f.fret];
  return chart;
}

TEST(Voicing, TheOpenChordsAsChordChartsGiveThem) {
  struct Case {
    const char* name;
    const char* chart;
    int capo;
  };
  const Case cases[] = {
      {"C", "x32010", 0},  {"Am", "x02210", 0}, {"Em", "02200x", 0}, {"G", "32000x", 0},
      {"D", "xx0232", 0},  {"Dm", "xx0231", 0}, {"A", "x02220", 0},  {"E", "02210x", 0},
      {"A7", "x02020", 0}, {"D", "x32010", 2},  // capo 2: the C shape sounds D
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto voicing = Voicing(*ParseChord(c.name), {tab::Tuning::Standard, c.capo}, 0);
    ASSERT_TRUE(voicing);
    EXPECT_EQ(Chart(*voicing), c.chart);
  }
}

TEST(Voicing, SpellsFromTheRootAndPutsTheBassLowest) {
  const auto e = Voicing(*ParseChord("E"), {}, 0);
  ASSERT_TRUE(e);
  bool gis = false;
  for (const Fretted& f : *e) gis |= f.note.sign == "#";
  EXPECT_TRUE(gis);
  const auto es = Voicing(*ParseChord("Es"), {}, 0);
  ASSERT_TRUE(es);
  for (const Fretted& f : *es) EXPECT_NE(f.note.sign, "#");
  const auto slash = Voicing(*ParseChord("D/Fis"), {}, 0);
  ASSERT_TRUE(slash);
  const Fretted& lowest = slash->back();
  EXPECT_EQ(tab::SoundingKeyAt({}, lowest.string, lowest.fret) % 12, 6);
}

TEST(Voicing, ABarreShapeStaysNearTheHand) {
  const auto low = Voicing(*ParseChord("Fis"), {}, 0);
  const auto high = Voicing(*ParseChord("Fis"), {}, 9);
  ASSERT_TRUE(low && high);
  EXPECT_LE(HandFret(*low), 4);
  EXPECT_GE(HandFret(*high), 7);
  EXPECT_LE(HandFret(*high), 11);
}

// Every name the naming gives reads back to a chord of the same notes,
// whatever root and kind.
TEST(Voicing, EveryNameTheNamingGivesReadsBack) {
  const char* roots[] = {"C",   "Cis", "Des", "D",  "Es", "E", "F",
                         "Fis", "Ges", "G",   "As", "A",  "B", "H"};
  const Kind kinds[] = {Kind::Major,        Kind::Minor,      Kind::Seventh,    Kind::MajorSeventh,
                        Kind::MinorSeventh, Kind::Diminished, Kind::Augmented,  Kind::Suspended2,
                        Kind::Suspended4,   Kind::Sixth,      Kind::MinorSixth, Kind::Ninth,
                        Kind::AddNine,      Kind::Power};
  for (const char* root : roots) {
    for (const Kind kind : kinds) {
      const std::string name = root + std::string(Suffix(kind));
      SCOPED_TRACE(name);
      const auto chord = ParseChord(name);
      ASSERT_TRUE(chord);
      const auto voicing = Voicing(*chord, {}, 0);
      ASSERT_TRUE(voicing);
      music::Chord played;
      std::set<int> sounded, all;
      for (const Fretted& f : *voicing) {
        music::Note note;
        note.position = f.note.position;
        note.sign = f.note.sign;
        note.pitch = music::PitchOf(f.note.position, f.note.sign);
        note.soundingKey = music::KeyOf(note.pitch) - 12;
        EXPECT_EQ(note.soundingKey, tab::SoundingKeyAt({}, f.string, f.fret));
        played.notes.push_back(note);
        sounded.insert(note.soundingKey % 12);
        all.insert(note.soundingKey % 12);
      }
      std::set<int> wanted = Classes(*chord);
      if (chord->fifthOptional) {
        wanted.erase((chord->root.PitchClass() + 7) % 12);
        sounded.erase((chord->root.PitchClass() + 7) % 12);
      }
      EXPECT_EQ(sounded, wanted);
      const auto named = NameOf(played);
      ASSERT_TRUE(named);
      const auto back = ParseChord(named->text);
      ASSERT_TRUE(back) << named->text;
      // The name read back stands for the notes played, its fifth aside.
      std::set<int> backClasses = Classes(*back);
      if (back->bass) backClasses.insert(back->bass->PitchClass());
      for (const int pc : all) EXPECT_TRUE(backClasses.count(pc)) << named->text;
      if (back->fifthOptional) backClasses.erase((back->root.PitchClass() + 7) % 12);
      for (const int pc : backClasses) EXPECT_TRUE(all.count(pc)) << named->text;
    }
  }
}

// The kinds beyond the names given today have a voicing on every root too:
// all their notes (the fifth of a seventh or ninth chord may be left out),
// the root lowest, no string twice.
TEST(Voicing, EveryKindOnEveryRootHasAVoicing) {
  const char* roots[] = {"C", "Cis", "D", "Es", "E", "F", "Fis", "G", "As", "A", "B", "H"};
  const char* kinds[] = {"m7b5", "dim7", "7sus4", "maj9", "m9", "6/9", "7b9", "m(maj7)"};
  for (const char* root : roots) {
    for (const char* kind : kinds) {
      const std::string name = std::string(root) + kind;
      SCOPED_TRACE(name);
      const auto chord = ParseChord(name);
      ASSERT_TRUE(chord);
      const auto voicing = Voicing(*chord, {}, 0);
      ASSERT_TRUE(voicing);
      ASSERT_LE(voicing->size(), 5u);
      std::set<int> sounded, strings;
      int lowest = 1000;
      for (const Fretted& f : *voicing) {
        const int key = tab::SoundingKeyAt({}, f.string, f.fret);
        sounded.insert(key % 12);
        strings.insert(f.string);
        lowest = std::min(lowest, key);
      }
      EXPECT_EQ(strings.size(), voicing->size());
      EXPECT_EQ(lowest % 12, chord->root.PitchClass());
      std::set<int> wanted = Classes(*chord);
      if (chord->fifthOptional) {
        wanted.erase((chord->root.PitchClass() + 7) % 12);
        sounded.erase((chord->root.PitchClass() + 7) % 12);
      }
      EXPECT_EQ(sounded, wanted);
    }
  }
}

}  // namespace
}  // namespace zd::chords
