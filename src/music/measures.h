// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song in whole measures, as the page, MusicXML and the screen write
// it. The bars follow the metre (4/4 without additions); an upbeat makes
// the first bar short. A fingering that reaches over a bar line is split
// there, the parts tied; rests (before the first fingering and after any)
// are split the same way, untied. Each part is spelled in note values a
// reader knows (a dotted value where one fits, else values tied to each
// other; a triplet as a triplet value), and the last measure is filled with
// rests: every bar is exactly full. The song still sounds as its fingerings
// and rests: only the writing splits.
//
// Accidentals follow the key signature and the usual rule of printed
// music, the rule LilyPond engraves by: an accidental holds to the end of
// its measure for that note in that octave; a note whose sign differs from
// what holds (the key signature's at the start of the measure) gets its
// sign, a natural where it cancels one; a note tied over from the measure
// before shows none, and the next such note in the measure shows its sign
// again.
#pragma once

#include <vector>

#include "music/song_music.h"

namespace zd::music {

// A note value as written: the denominator-th part of a whole, maybe
// dotted, maybe one of a triplet (× 2/3). Lengths in units (kWholeUnits).
struct WrittenValue {
  int denominator = 4;
  bool dotted = false;
  bool triplet = false;
  int Length() const {
    const int plain = kWholeUnits / denominator;
    const int length = dotted ? plain * 3 / 2 : plain;
    return triplet ? length * 2 / 3 : length;
  }
  bool operator==(const WrittenValue&) const = default;
};

// The values a length in units is written in, longest first: one value, or
// a dotted one, or a few tied; a length that is no whole number of 32nds
// in triplet values.
std::vector<WrittenValue> Spelled(int units);

// Where a piece stands in its triplet group.
enum class Tuplet { kNone, kStart, kInside, kStop };

enum class Shown { kNone, kSharp, kFlat, kNatural };

// One chord's part in one measure, or a rest (chord -1).
struct Piece {
  int chord = -1;                    // index into the song's chords
  int start = 0;                     // units from the start of the measure
  std::vector<WrittenValue> values;  // tied to one another
  bool tiedIn = false;               // goes on from the measure before
  bool tiedOut = false;              // goes on in the next measure
  std::vector<Shown> accidentals;    // per note of the chord, on its first value
  bool tieToNext = false;            // the chord's last part, held into the next chord
  bool tieFromPrevious = false;      // the chord's first part, the one before held into it
  Tuplet tuplet = Tuplet::kNone;     // a triplet chord's place in its group
  int Length() const;
};

struct Measure {
  std::vector<Piece> pieces;
  int length = 0;  // units it holds: a full bar, or the upbeat
  int beat = 24;   // units of the beat the notes are beamed by
  // Units of the bar before its start: the upbeat bar begins on a late beat.
  int offset = 0;
};

std::vector<Measure> MeasuresOf(const Music& music);

// Beams by the beat: for each value of each piece of a measure, in order,
// the number of the beam group it belongs to, 0 for none. Eighths and
// shorter that lie within one beat and follow one another share a group
// of two or more.
std::vector<int> BeamGroups(const Measure& measure);

// The divisions of a quarter note that count every value of the measures
// in whole numbers: 8 (a 32nd is 1), or 24 with triplets.
int DivisionsPerQuarter(const std::vector<Measure>& measures);
// A value's length in those divisions.
int Divisions(const WrittenValue& value, int perQuarter);

// Whether a note of a chord is tied on from the chord before ("bindung"):
// that chord is held into it and sounds the same pitch.
bool TiedFromPrevious(const Music& music, int chord, int note);

}  // namespace zd::music
