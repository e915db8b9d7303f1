// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A song of the open chords every guitarist learns first, with the frets a
// chord chart gives them, for the tests of the tablature.
#pragma once

#include <array>
#include <vector>

#include "modules/guitar_songs.h"

namespace zd::testing {

// Written pitches as staff positions, below those of guitar_songs.h.
inline constexpr int kC3 = 28, kE3 = 26, kG3 = 24, kB3 = 22, kA5 = 9, kB6 = 1;

// C, A minor, G7, E and D, halves, then C again as a whole over the bar.
inline Griffe OpenChords() {
  return {
      {{kE5, kC5, kG4, kE4, kC4}, {" ", " ", " ", " ", " "}, "1/2"},
      {{kE5, kC5, kA4, kE4, kA3}, {" ", " ", " ", " ", " "}, "1/2"},
      {{kF5, kG4, kD4, kB3, kG3}, {" ", " ", " ", " ", " "}, "1/2"},
      {{kB4, kG4, kE4, kB3, kE3}, {" ", "#", " ", " ", " "}, "1/2"},
      {{kF5, kD5, kA4, kD4}, {"#", " ", " ", " "}, "1/2"},
      {{kE5, kC5, kG4, kE4, kC4}, {" ", " ", " ", " ", " "}, "1/1"},
  };
}

// The chart's frets from string 1 (the thin E) to 6, -1 for a string not
// played: x32010, x02210, 320001, 022100, xx0232, x32010.
inline constexpr std::array<std::array<int, 6>, 6> kOpenChordFrets = {{
    {0, 1, 0, 2, 3, -1},
    {0, 1, 2, 2, 0, -1},
    {1, -1, 0, 0, 2, 3},
    {-1, 0, 1, 2, 2, 0},
    {2, 3, 2, 0, -1, -1},
    {0, 1, 0, 2, 3, -1},
}};

inline constexpr const char* kOpenChordNames[] = {"C", "Am", "G7", "E", "D", "C"};

}  // namespace zd::testing
