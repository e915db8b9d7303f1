// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song's fingerings as steps in time, with rests and ties.
#include "music/timeline.h"

#include <algorithm>

namespace zd::music {
namespace {

bool Has(const std::vector<int>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<int> KeysOf(const Chord& chord) {
  std::vector<int> keys;
  for (const Note& note : chord.notes) keys.push_back(note.soundingKey);
  return keys;
}

}  // namespace

// Makes one step per chord, sorting its keys twice: against the chord before (held or started) and
// against the next (held on or stopped). If 60 and 64 are tied to 60 and 67, then 64 stops, 60 is
// held and 67 starts.
std::vector<Step> StepsOf(const Music& music) {
  std::vector<Step> steps;
  std::vector<int> held;  // held on from the chord before
  for (std::size_t i = 0; i < music.chords.size(); ++i) {
    const Chord& chord = music.chords[i];
    Step step;
    // Only the first chord carries the opening rests; without chords the result is empty and they
    // do not appear.
    if (i == 0) {
      for (int rest : music.restsBefore) step.lead += rest;
    }
    step.sound = UnitsOf(chord);
    for (int rest : chord.restsAfter) step.rest += rest;
    const std::vector<int> keys = KeysOf(chord);
    // A tie on the last chord has no partner, so its keys all stop there.
    const std::vector<int> next = chord.tiedToNext && i + 1 < music.chords.size()
                                      ? KeysOf(music.chords[i + 1])
                                      : std::vector<int>{};
    for (int key : keys) {
      if (Has(held, key)) {
        step.held.push_back(key);
      } else {
        step.starts.push_back(key);
      }
    }
    std::vector<int> holding;
    for (int key : keys) {
      if (Has(next, key)) {
        holding.push_back(key);
      } else {
        step.stops.push_back(key);
      }
    }
    // Passes on only the keys shared with the next chord, so a tie does not hold other pitches.
    held = std::move(holding);
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace zd::music
