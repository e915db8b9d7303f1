// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chord names: the fingering's pitch classes matched against the chord
// kinds, from every note of it as a possible root; for a song, the broken
// chords of its bars.
#include "music/chord_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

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
    {Kind::HalfDiminished, Set({0, 3, 6, 10})},
    {Kind::DiminishedSeventh, Set({0, 3, 6, 9})},
    {Kind::SeventhSuspended4, Set({0, 5, 7, 10})},
    {Kind::MajorNinth, Set({0, 2, 4, 7, 11})},
    {Kind::MajorNinth, Set({0, 2, 4, 11})},
    {Kind::MinorNinth, Set({0, 2, 3, 7, 10})},
    {Kind::MinorNinth, Set({0, 2, 3, 10})},
    {Kind::SixNine, Set({0, 2, 4, 7, 9})},
    {Kind::SixNine, Set({0, 2, 4, 9})},
    {Kind::SeventhFlatNine, Set({0, 1, 4, 7, 10})},
    {Kind::SeventhFlatNine, Set({0, 1, 4, 10})},
    {Kind::MinorMajorSeventh, Set({0, 3, 7, 11})},
    {Kind::Power, Set({0, 7})},
};

int PitchClass(int key) {
  return ((key % 12) + 12) % 12;
}

// The set of pitch classes as seen from a root: turned down by its steps.
unsigned Relative(unsigned classes, int root) {
  return root == 0 ? classes : ((classes >> root) | (classes << (12 - root))) & 0xFFFu;
}

// The first of kShapes a set of semitones above a root is, -1 for none:
// one look-up in a table of every set, made once.
int ShapeOf(unsigned seen) {
  static const std::array<int8_t, 4096> table = [] {
    std::array<int8_t, 4096> t;
    t.fill(-1);
    for (std::size_t s = std::size(kShapes); s-- > 0;) {
      t[kShapes[s].notes] = static_cast<int8_t>(s);
    }
    return t;
  }();
  return table[seen & 0xFFFu];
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

// A power chord's fifth stands right above its bass: the lowest note of
// the other pitch class is seven semitones above the lowest note.
bool FifthAboveBass(const music::Chord& chord, int bassKey) {
  int fifth = INT_MAX;
  for (const music::Note& note : chord.notes) {
    if (PitchClass(note.soundingKey - bassKey) != 0) fifth = std::min(fifth, note.soundingKey);
  }
  return fifth - bassKey == 7;
}

// Which kind a chord is and on which root, before any name is spelled.
struct Reading {
  int root = -1;  // its pitch class; -1: no known chord
  std::size_t shape = 0;
  const music::Note* bass = nullptr;
};

// The reading of a set of pitch classes over a bass: the reading rooted
// on the bass where there is one, else the kind listed first.
Reading ReadingOfSet(unsigned classes, int bassClass) {
  Reading reading;
  if (!(classes & (1u << bassClass))) return reading;
  const int own = ShapeOf(Relative(classes, bassClass));
  if (own >= 0) {
    reading.root = bassClass;
    reading.shape = static_cast<std::size_t>(own);
    return reading;
  }
  // The other pitch classes upwards from the bass.
  for (int step = 1; step < 12; ++step) {
    const int root = PitchClass(bassClass + step);
    if (!(classes & (1u << root))) continue;
    const int shape = ShapeOf(Relative(classes, root));
    if (shape >= 0 && (reading.root < 0 || static_cast<std::size_t>(shape) < reading.shape)) {
      reading.root = root;
      reading.shape = static_cast<std::size_t>(shape);
    }
  }
  return reading;
}

Reading ReadingOf(const music::Chord& chord) {
  if (chord.notes.empty()) return {};
  unsigned classes = 0;
  const music::Note* bass = &chord.notes.front();
  for (const music::Note& note : chord.notes) {
    classes |= 1u << PitchClass(note.soundingKey);
    if (note.soundingKey < bass->soundingKey) bass = &note;
  }
  Reading reading = ReadingOfSet(classes, PitchClass(bass->soundingKey));
  if (reading.root < 0) return {};
  if (kShapes[reading.shape].kind == Kind::Power && !FifthAboveBass(chord, bass->soundingKey)) {
    return {};
  }
  reading.bass = bass;
  return reading;
}

unsigned PitchClasses(const music::Chord& chord) {
  unsigned classes = 0;
  for (const music::Note& note : chord.notes) classes |= 1u << PitchClass(note.soundingKey);
  return classes;
}

int PitchClassCount(const music::Chord& chord) {
  return std::popcount(PitchClasses(chord));
}

bool IsPowerChord(const music::Chord& chord) {
  if (PitchClassCount(chord) != 2) return false;
  const Reading reading = ReadingOf(chord);
  return reading.root >= 0 && kShapes[reading.shape].kind == Kind::Power;
}

// A fingering of a bar that starts there, with its start in the bar.
struct Start {
  std::size_t chord = 0;
  int at = 0;
  bool power = false;  // a power chord
};

// The notes of a run's fingerings that start within [from, to) of a bar,
// as one chord over the bass of the first of them (the bass on the beat, as
// a lead sheet hears it): a note lower than that is counted an octave or
// more up.
struct Part {
  std::vector<std::size_t> fingerings;
  unsigned classes = 0;   // the pitch classes of all their notes
  int bassKey = 0;        // the lowest note of the first of them
  bool pattern = false;   // not only power chords
  bool stepwise = false;  // a note a second from one of the fingering before: a melody
};

bool ASecondApart(const music::Chord& a, const music::Chord& b) {
  for (const music::Note& x : a.notes) {
    for (const music::Note& y : b.notes) {
      const int d = std::abs(x.soundingKey - y.soundingKey);
      if (d == 1 || d == 2) return true;
    }
  }
  return false;
}

Part PartOf(const std::vector<music::Chord>& chords, const std::vector<Start>& run, int from,
            int to) {
  Part part;
  for (const Start& s : run) {
    if (s.at < from || s.at >= to) continue;
    const music::Chord& chord = chords[s.chord];
    if (!part.fingerings.empty()) {
      part.stepwise = part.stepwise || ASecondApart(chords[part.fingerings.back()], chord);
    }
    if (part.fingerings.empty()) {
      part.bassKey = INT_MAX;
      for (const music::Note& note : chord.notes) {
        part.bassKey = std::min(part.bassKey, note.soundingKey);
      }
    }
    part.fingerings.push_back(s.chord);
    part.classes |= PitchClasses(chord);
    part.pattern = part.pattern || !s.power;
  }
  return part;
}

bool IsBrokenChord(const Part& part) {
  return part.pattern && !part.stepwise && part.fingerings.size() >= 2 &&
         std::popcount(part.classes) >= 3 &&
         ReadingOfSet(part.classes, PitchClass(part.bassKey)).root >= 0;
}

// The part's notes as one chord over its bass: a note lower than that is
// counted an octave or more up.
music::Chord Together(const std::vector<music::Chord>& chords, const Part& part) {
  music::Chord together;
  for (const std::size_t c : part.fingerings) {
    for (music::Note note : chords[c].notes) {
      while (note.soundingKey < part.bassKey) note.soundingKey += 12;
      together.notes.push_back(std::move(note));
    }
  }
  return together;
}

// The names of a run of fingerings of one or two pitch classes within
// [from, to) of a bar: one name for all of them where their notes make a
// chord, unless the part's halves (or beats, where the beats do not halve)
// are chords that differ, neither holding all the other's notes: then each
// half is named the same way. Only a riff (a run of power chords alone)
// names its fingerings one by one where they make no chord together.
void NameBroken(const std::vector<music::Chord>& chords, const std::vector<Start>& run, int from,
                int to, int beat, bool riff, std::vector<std::optional<ChordName>>& names) {
  const Part whole = PartOf(chords, run, from, to);
  if (whole.fingerings.empty()) return;
  const bool named = IsBrokenChord(whole);
  const int length = to - from;
  if (length > beat) {
    const int step = (length / beat) % 2 == 0 ? length / 2 : beat;
    std::vector<unsigned> sets;
    for (int at = from; at < to; at += step) {
      const Part sub = PartOf(chords, run, at, at + step);
      if (IsBrokenChord(sub)) sets.push_back(sub.classes);
    }
    bool differ = false;
    for (const unsigned a : sets) {
      for (const unsigned b : sets) differ = differ || ((a & b) != a && (a & b) != b);
    }
    if (!named || differ) {
      for (int at = from; at < to; at += step)
        NameBroken(chords, run, at, at + step, beat, riff, names);
      return;
    }
  }
  if (named) {
    names[whole.fingerings.front()] = NameOf(Together(chords, whole));
    return;
  }
  if (!riff) return;
  for (const std::size_t c : whole.fingerings) names[c] = NameOf(chords[c]);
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
    case Kind::HalfDiminished:
      return "m7b5";
    case Kind::DiminishedSeventh:
      return "dim7";
    case Kind::SeventhSuspended4:
      return "7sus4";
    case Kind::MajorNinth:
      return "maj9";
    case Kind::MinorNinth:
      return "m9";
    case Kind::SixNine:
      return "6/9";
    case Kind::SeventhFlatNine:
      return "7b9";
    case Kind::MinorMajorSeventh:
      return "m(maj7)";
    case Kind::Power:
      return "5";
  }
  return "";
}

std::optional<ChordName> NameOf(const music::Chord& chord) {
  const Reading reading = ReadingOf(chord);
  if (reading.root < 0) return std::nullopt;
  // The root spelled as the lowest note of its pitch class is written.
  const music::Note* rootNote = nullptr;
  for (const music::Note& note : chord.notes) {
    if (PitchClass(note.soundingKey) != reading.root) continue;
    if (!rootNote || note.soundingKey < rootNote->soundingKey) rootNote = &note;
  }
  ChordName name;
  name.root = rootNote->pitch;
  name.kind = kShapes[reading.shape].kind;
  name.bass = reading.bass->pitch;
  name.slash = PitchClass(reading.bass->soundingKey) != reading.root;
  name.text = Spelled(name.root) + std::string(Suffix(name.kind));
  if (name.slash) name.text += "/" + Spelled(name.bass);
  return name;
}

std::vector<std::optional<ChordName>> NamesOfSong(const music::Music& music) {
  return NamesOfSong(music, music::MeasuresOf(music));
}

std::vector<std::optional<ChordName>> NamesOfSong(const music::Music& music,
                                                  const std::vector<music::Measure>& measures) {
  const std::vector<music::Chord>& chords = music.chords;
  std::vector<std::optional<ChordName>> names(chords.size());
  for (const music::Measure& measure : measures) {
    int length = 0;
    for (const music::Piece& piece : measure.pieces) {
      length = std::max(length, piece.start + piece.Length());
    }
    std::vector<Start> run;
    unsigned held = 0;  // the notes of the bar's last chord of its own
    const auto nameRun = [&] {
      if (run.empty()) return;
      const Part whole = PartOf(chords, run, 0, length);
      // Picking on within the chord just struck adds no name; a power
      // chord struck after it is a chord of its own.
      if (!whole.pattern || (whole.classes & ~held) != 0) {
        NameBroken(chords, run, 0, length, measure.beat, !whole.pattern, names);
      }
      run.clear();
    };
    for (const music::Piece& piece : measure.pieces) {
      if (piece.chord < 0 || piece.tiedIn) continue;
      const auto c = static_cast<std::size_t>(piece.chord);
      if (PitchClassCount(chords[c]) >= 3) {
        nameRun();
        names[c] = NameOf(chords[c]);
        held = PitchClasses(chords[c]);
      } else if (!chords[c].notes.empty()) {
        run.push_back({c, piece.start, IsPowerChord(chords[c])});
      }
    }
    nameRun();
  }
  return names;
}

}  // namespace zd::chords
