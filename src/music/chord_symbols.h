// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A chord typed by its name, as a guitarist plays it: the name read as this
// program names chords (German: H is the B natural, B the B flat, Fis, Es,
// As, Des ...; also the international F#, Eb, Bb), then a voicing of up to
// five strings in the tuning and capo: an open chord where there is one,
// else the shape nearest to where the hand was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music/song_writing.h"
#include "store/tuning_file.h"

namespace zd::chords {

// A written note name without octave: step 0 = C ... 6 = B, alter -1..1.
struct Spelling {
  int step = 0;
  int alter = 0;
  int PitchClass() const;
  bool operator==(const Spelling&) const = default;
};

struct ChordSymbol {
  Spelling root;
  std::vector<int> intervals;    // semitones above the root, the root's 0 first
  bool fifthOptional = false;    // a seventh or ninth chord, played without its fifth too
  std::optional<Spelling> bass;  // after a slash
};

// Root, kind and an optional "/bass": "C", "Am", "G7", "Cmaj7", "D/Fis",
// "Hm7b5", "Esus4", "Aadd9", "Cdim7", "A7sus4", "Cmaj9", "Am9", "C6/9",
// "A7b9", "Cm(maj7)", "F#m", "Eb", "Bb". Blanks around it do not count.
std::optional<ChordSymbol> ParseChord(std::string_view text);

// One string of a voicing.
struct Fretted {
  int string = 0;  // 1 = high e ... 6
  int fret = 0;    // counted from the capo
  edit::StaffNote note;
};

// A voicing of the chord, from string 1 down: all its notes (the fifth may
// be left out of a seventh or ninth chord), the bass the lowest, at most
// five strings, a hand of four fingers (a barre counts as one) within four
// frets. `previousFret` is where the hand was (the lowest stopped fret of
// the chord before, 0 for none), so that a chord up the neck stays near it.
// The notes are spelled from the root (E: Gis; Es: G and B).
std::optional<std::vector<Fretted>> Voicing(const ChordSymbol& chord,
                                            const tab::TuningChoice& choice, int previousFret);

// The lowest stopped fret of a voicing, 0 for open strings only.
int HandFret(const std::vector<Fretted>& voicing);

}  // namespace zd::chords
