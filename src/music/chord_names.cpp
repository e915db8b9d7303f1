// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chord names: the fingering's pitch classes matched against the chord
// kinds, from every note of it as a possible root.
#include "music/chord_names.h"

#include <cctype>

namespace zd::chords {
namespace {

// The semitones above the root, as a set of twelve bits.
constexpr unsigned Set(std::initializer_list<int> semitones) {
  unsigned set = 0;
  for (const int s : semitones) set |= 1u << s;
  return set;
}

struct Shape {
  Kind kind;
  unsigned notes;
};

// In the order that settles a set of notes read from two roots.
constexpr Shape kShapes[] = {
    {Kind::Major, Set({0, 4, 7})},
    {Kind::Minor, Set({0, 3, 7})},
    {Kind::Seventh, Set({0, 4, 7, 10})},
    {Kind::Seventh, Set({0, 4, 10})},
    {Kind::MajorSeventh, Set({0, 4, 7, 11})},
    {Kind::MajorSeventh, Set({0, 4, 11})},
    {Kind::MinorSeventh, Set({0, 3, 7, 10})},
    {Kind::MinorSeventh, Set({0, 3, 10})},
    {Kind::Diminished, Set({0, 3, 6})},
    {Kind::Augmented, Set({0, 4, 8})},
    {Kind::Suspended2, Set({0, 2, 7})},
    {Kind::Suspended4, Set({0, 5, 7})},
    {Kind::Sixth, Set({0, 4, 7, 9})},
    {Kind::MinorSixth, Set({0, 3, 7, 9})},
    {Kind::Ninth, Set({0, 2, 4, 7, 10})},
    {Kind::Ninth, Set({0, 2, 4, 10})},
    {Kind::AddNine, Set({0, 2, 4, 7})},
    {Kind::Power, Set({0, 7})},
};

int PitchClass(int key) {
  return ((key % 12) + 12) % 12;
}

// The set of pitch classes as seen from a root.
unsigned Relative(unsigned classes, int root) {
  unsigned set = 0;
  for (int pc = 0; pc < 12; ++pc) {
    if (classes & (1u << pc)) set |= 1u << PitchClass(pc - root);
  }
  return set;
}

// The note's German name without its octave.
std::string Spelled(const music::WrittenPitch& pitch) {
  std::string name = music::NoteName(pitch);
  while (!name.empty() &&
         (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-')) {
    name.pop_back();
  }
  return name;
}

}  // namespace

std::string_view Suffix(Kind kind) {
  switch (kind) {
    case Kind::Major:
      return "";
    case Kind::Minor:
      return "m";
    case Kind::Seventh:
      return "7";
    case Kind::MajorSeventh:
      return "maj7";
    case Kind::MinorSeventh:
      return "m7";
    case Kind::Diminished:
      return "dim";
    case Kind::Augmented:
      return "aug";
    case Kind::Suspended2:
      return "sus2";
    case Kind::Suspended4:
      return "sus4";
    case Kind::Sixth:
      return "6";
    case Kind::MinorSixth:
      return "m6";
    case Kind::Ninth:
      return "9";
    case Kind::AddNine:
      return "add9";
    case Kind::Power:
      return "5";
  }
  return "";
}

std::optional<ChordName> NameOf(const music::Chord& chord) {
  if (chord.notes.empty()) return std::nullopt;
  unsigned classes = 0;
  const music::Note* bass = &chord.notes.front();
  for (const music::Note& note : chord.notes) {
    classes |= 1u << PitchClass(note.soundingKey);
    if (note.soundingKey < bass->soundingKey) bass = &note;
  }
  const int bassClass = PitchClass(bass->soundingKey);

  // The bass first, then the other pitch classes upwards from it.
  int bestRoot = -1;
  std::size_t bestShape = std::size(kShapes);
  for (int step = 0; step < 12; ++step) {
    const int root = PitchClass(bassClass + step);
    if (!(classes & (1u << root))) continue;
    const unsigned seen = Relative(classes, root);
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
      if (kShapes[s].notes != seen) continue;
      if (bestRoot < 0 || (root == bassClass) > (bestRoot == bassClass) ||
          ((root == bassClass) == (bestRoot == bassClass) && s < bestShape)) {
        bestRoot = root;
        bestShape = s;
      }
    }
  }
  if (bestRoot < 0) return std::nullopt;

  // The root spelled as the lowest note of its pitch class is written.
  const music::Note* rootNote = nullptr;
  for (const music::Note& note : chord.notes) {
    if (PitchClass(note.soundingKey) != bestRoot) continue;
    if (!rootNote || note.soundingKey < rootNote->soundingKey) rootNote = &note;
  }
  ChordName name;
  name.root = rootNote->pitch;
  name.kind = kShapes[bestShape].kind;
  name.bass = bass->pitch;
  name.slash = bassClass != bestRoot;
  name.text = Spelled(name.root) + std::string(Suffix(name.kind));
  if (name.slash) name.text += "/" + Spelled(name.bass);
  return name;
}

}  // namespace zd::chords
