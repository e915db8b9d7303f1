// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Notes held to the strings chosen by hand.
#include "music/chosen_strings.h"

#include <algorithm>

namespace zd::tab {

// The string is checked before its open key is looked up, as that lookup indexes an array by
// string - 1. The capo is already in the open key, so frets count from it: a key three semitones
// above the open string is fret 3.
bool StringSounds(const TuningChoice& choice, int string, int key) {
  if (string < 1 || string > kStrings) return false;
  const int fret = key - SoundingKeyAt(choice, string, 0);
  return fret >= 0 && fret <= HighestFret(choice);
}

void KeepChosenString(const music::Note& note, const TuningChoice& choice,
                      std::vector<Place>& options) {
  // String 0 means none was chosen. A string that cannot sound the key is ignored too, since
  // filtering by it would leave the note no place.
  if (note.string == 0 || !StringSounds(choice, note.string, note.soundingKey)) return;
  options.erase(std::remove_if(options.begin(), options.end(),
                               [&](const Place& p) { return p.string != note.string; }),
                options.end());
}

std::vector<AdditionsProblem> UnsoundableStrings(const music::Music& music,
                                                 const TuningChoice& choice) {
  std::vector<AdditionsProblem> problems;
  for (const music::Chord& chord : music.chords) {
    for (const music::Note& note : chord.notes) {
      if (note.string != 0 && !StringSounds(choice, note.string, note.soundingKey)) {
        problems.push_back({chord.stringsLine,
                            "Saite " + std::to_string(note.string) + " kann den Ton von Griff " +
                                std::to_string(chord.number) + " nicht spielen"});
        // One problem per chord is enough: the first unsuitable string is named and the chord's
        // other notes are passed over.
        break;
      }
    }
  }
  return problems;
}

}  // namespace zd::tab
