// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a guitarist plays each note of a song: a string and a fret for every
// note of every fingering, under a tuning and a capo. The tablature on the
// screen, on paper and in MusicXML shows what this chooses, so all three agree.
//
// Strings are numbered as tablature numbers them: 1 is the highest (the thin
// E of the standard tuning), 6 the lowest. Frets are counted from the capo,
// as a tablature for a capo is read: with the capo on the 2nd fret, the "0"
// is the string stopped by the capo and the "3" is the 5th fret of the neck.
// The neck ends at its 19th fret whatever the capo, so with the capo on
// fret c the highest fret a tablature can show is 19 - c.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "music/song_music.h"
#include "store/tuning_file.h"

namespace zd::tab {

inline constexpr int kStrings = 6;
// The neck's last fret, counted from the nut.
inline constexpr int kLastFret = 19;

// "Standard", "Drop D", "DADGAD", "Open G", "Open D": the names guitarists
// use for them, in Germany too.
std::string_view TuningName(Tuning tuning);
// What the strings sound when open, without capo, from string 1 to 6.
std::array<music::WrittenPitch, kStrings> OpenStrings(Tuning tuning);
// The open strings' German note names from the lowest string up, as a
// tuning is told: "E A D G H E", "D A D G A D".
std::string StringNames(Tuning tuning);

// The MIDI key a string (1..6) sounds stopped at a fret counted from the
// capo. A capo outside 0..12 counts as none.
int SoundingKeyAt(const TuningChoice& choice, int string, int fret);
// The highest fret counted from the capo: 19 - capo.
int HighestFret(const TuningChoice& choice);

// What became of a note.
enum class Mark {
  Placed,      // string and fret hold
  BelowRange,  // lower than the lowest string sounds open (behind the capo)
  AboveRange,  // higher than the highest string sounds at the neck's last fret
  NoRoom,      // on the neck, but not together with the fingering's other
               // notes: no free string for it within one hand's reach, or
               // more stopped notes than four fingers and a barre can hold
};

// One note's place; string and fret are 0 unless the note is placed.
struct Place {
  int string = 0;
  int fret = 0;
  Mark mark = Mark::Placed;
  bool operator==(const Place&) const = default;
};

// The places of one fingering's notes, in the order of Chord::notes.
using ChordPlaces = std::vector<Place>;

// The places for a whole song, one entry per chord. Every note that can
// sound gets a string of its own and a fret within reach of the hand: the
// stopped notes of a fingering lie within four frets (five as a stretch,
// open strings aside) and need at most four fingers. One finger laid flat
// holds a run of adjacent strings stopped at the same fret (the three low
// strings of the Drop D F, 3 3 3 2 1 x), and the first finger can lie as a
// barre across the lowest fret under the others, provided every string
// under it is played there or higher (a string under a barre sounds). Where
// a fingering cannot keep all its notes, as few as possible are marked
// NoRoom, and of those a note the fingering has twice goes first, its bass
// last. Among the ways to play what remains, one pass over the whole song
// takes the cheapest in sum: every finger put down costs more than an open
// string, and more the higher up it is; a fingering of three notes or more
// (a chord to strum) is held as low on the neck as its notes allow and
// costs more for a string left out between played ones; the lowest note of
// a fingering whose next note is an octave or more above it is the thumb's
// bass and keeps to the strings 4 to 6; holding a shape, the hand may stay
// and stretch its little finger a fret further up (a melody note above a
// chord); a stretch and a barre cost extra,
// and so does every move of the hand to another position (more the further
// it goes), so that picked notes and melodies stay where the hand is. Ties
// are settled in a fixed order (the highest note on the highest string
// first, the hand lower on the neck first), so the same song always gets
// the same tablature.
std::vector<ChordPlaces> PlaceSong(const std::vector<music::Chord>& chords,
                                   const TuningChoice& choice);

}  // namespace zd::tab
