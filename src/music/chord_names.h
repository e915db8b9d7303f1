// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name of the chord a fingering sounds, as a guitarist's chord chart
// writes it above the music: "C", "Am", "G7", "Fism7", "B", "H7", "C/E".
//
// The root and the bass note are named as everywhere in this program, in
// German and as the fingering writes them: H for the B natural, B for the
// B flat, "is" for a sharp and "es" for a flat (Fis, Cis, Es, As, Des); the
// note written as Gis in the fingering gives "Gis", the one written As
// gives "As". The kind follows the root in the signs German chord charts
// take over from the international ones: m, 7, maj7, m7, dim, aug, sus2,
// sus4, 6, m6, 9, add9, m7b5, dim7, 7sus4, maj9, m9, 6/9, 7b9, m(maj7) and
// 5 for the power chord. A bass that is not the root follows after a slash.
//
// Where one set of notes reads as two chords (C E G A is C6 and Am7, H D F
// A is Hm7b5 and Dm6), the reading whose root is the lowest note wins (C6
// over C, Am7 over A, Hm7b5 over H); where neither has its root there, the
// kind that comes first in the list above wins (Am7/E, not C6/E). An
// augmented and a diminished seventh chord always have their root in the
// bass, since their notes read alike from every one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music/measures.h"
#include "music/song_music.h"

namespace zd::chords {

enum class Kind {
  Major,
  Minor,
  Seventh,
  MajorSeventh,
  MinorSeventh,
  Diminished,
  Augmented,
  Suspended2,
  Suspended4,
  Sixth,
  MinorSixth,
  Ninth,
  AddNine,
  HalfDiminished,
  DiminishedSeventh,
  SeventhSuspended4,
  MajorNinth,
  MinorNinth,
  SixNine,
  SeventhFlatNine,
  MinorMajorSeventh,
  Power,
};

// What follows the root: "", "m", "7", "maj7", ...
std::string_view Suffix(Kind kind);

struct ChordName {
  music::WrittenPitch root;  // as written in the fingering
  Kind kind = Kind::Major;
  music::WrittenPitch bass;  // the lowest note; the same as root in root position
  bool slash = false;        // the bass is not the root
  std::string text;          // "C", "Am7", "C/E", "Fism", "B7"
};

// The chord of a fingering of three or more different pitch classes whose
// set is one of the kinds above, in any octave and order, doubled notes
// counted once; the seventh and ninth chords also without their fifth, as
// they are mostly played on the guitar. Of two pitch classes only the power
// chord: the fifth right above the bass, the one or the other doubled in
// octaves (E3 H3, A2 E3 A3); a fourth (D4 G4) or a fifth an octave up (G2
// D4) is no chord. Nothing for any other fingering.
std::optional<ChordName> NameOf(const music::Chord& chord);

// The chord names of a whole song, one entry per chord, as they stand above
// the music. A fingering of three or more pitch classes has its own name
// (NameOf). The fingerings of one or two pitch classes that follow one
// another inside a bar, with no such chord between them, are read together
// as a lead sheet reads a bar of picking or an arpeggio: where their notes
// make a chord of three or more pitch classes, and no note of one fingering
// lies a second from a note of the next (that is a melody), the chord is
// named once, on the first of them, over the bass of that first one. Where
// the halves of the bar (or its beats, where they do not halve) make two
// chords that differ, neither holding all the other's notes, or the whole
// makes none, each half is read the same way, down to the beat. Picking on
// in the notes of the chord just struck in the bar adds no name. A power
// chord is named on its own only where the fingerings around it in the bar
// are power chords too (a riff), never as one fingering of a pattern; any
// other fingering of one or two pitch classes has no name.
std::vector<std::optional<ChordName>> NamesOfSong(const music::Music& music);
// The same from the song's measures, where the caller has them already.
std::vector<std::optional<ChordName>> NamesOfSong(const music::Music& music,
                                                  const std::vector<music::Measure>& measures);

}  // namespace zd::chords
