// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song in whole 4/4 measures, as the page, MusicXML and the screen
// write it. Bar lines fall every four quarters from the start; a fingering
// that reaches over one is split there, the parts tied. Each part is
// spelled in note values a reader knows (a dotted value where one fits,
// else values tied to each other), and the last measure is filled with
// rests. The song still sounds as its fingerings: only the writing splits.
//
// Accidentals follow the usual rule of printed music, the rule LilyPond
// engraves by: an accidental holds to the end of its measure for that note
// in that octave; a note whose sign differs from what holds gets its sign,
// a natural where it cancels one; a note tied over from the measure before
// shows none, and the next such note in the measure shows its sign again.
#pragma once

#include <vector>

#include "music/song_music.h"

namespace zd::music {

// Length in 32nd notes, the unit the bars are counted in.
int Units(const NoteValue& value);
inline constexpr int kBarUnits = 32;
inline constexpr int kBeatUnits = 8;

// A note value as written: the denominator-th part of a whole, maybe dotted.
struct WrittenValue {
  int denominator = 4;
  bool dotted = false;
  int Length() const { return (kBarUnits / denominator) * (dotted ? 3 : 2) / 2; }
  bool operator==(const WrittenValue&) const = default;
};

// The values a length (1..32 units) is written in, longest first: one
// value, or a dotted one, or a few tied.
std::vector<WrittenValue> Spelled(int units);

enum class Shown { kNone, kSharp, kFlat, kNatural };

// One chord's part in one measure, or a rest (chord -1).
struct Piece {
  int chord = -1;                    // index into the song's chords
  int start = 0;                     // units from the start of the measure
  std::vector<WrittenValue> values;  // tied to one another
  bool tiedIn = false;               // goes on from the measure before
  bool tiedOut = false;              // goes on in the next measure
  std::vector<Shown> accidentals;    // per note of the chord, on its first value
  int Length() const;
};

struct Measure {
  std::vector<Piece> pieces;
};

std::vector<Measure> MeasuresOf(const Music& music);

// Beams by the beat: for each value of each piece of a measure, in order,
// the number of the beam group it belongs to, 0 for none. Eighths and
// shorter that lie within one beat and follow one another share a group
// of two or more.
std::vector<int> BeamGroups(const Measure& measure);

}  // namespace zd::music
