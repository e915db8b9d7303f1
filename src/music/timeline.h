// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song in time, as the sound module plays it, writes it to MIDI and
// renders it to WAV: each fingering as a step of silence before its notes
// (only the first: the rests before it), the time its notes sound and the
// silence after them (its rests). A tie holds a note into the next
// fingering: it is struck once and released at the end of the last
// fingering it is held into.
#pragma once

#include <vector>

#include "music/song_music.h"

namespace zd::music {

struct Step {
  int lead = 0;             // units of silence before its notes
  int sound = 0;            // units its notes sound
  int rest = 0;             // units of silence after them
  std::vector<int> starts;  // sounding keys struck as its notes begin
  std::vector<int> stops;   // sounding keys released as its notes end
  std::vector<int> held;    // keys that sound on from the step before, unstruck
  int Length() const { return lead + sound + rest; }
};

// One step per chord, in order.
std::vector<Step> StepsOf(const Music& music);

// Units as quarter notes.
inline double UnitsInQuarters(int units) {
  return 4.0 * units / kWholeUnits;
}

}  // namespace zd::music
