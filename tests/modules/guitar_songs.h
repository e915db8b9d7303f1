// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Songs a guitar player writes, for the tests of what the modules make of
// them: a tune with sharps in many bars, a chord study with seconds and
// accidentals, and a song with every duration and notes over bar lines.
#pragma once

#include <vector>

#include "modules/module_fixture.h"

namespace zd::testing {

using Griffe = std::vector<ModuleScenario::Griff>;

// Written pitches as staff positions.
inline constexpr int kA3 = 23, kC4 = 21, kD4 = 20, kE4 = 19, kF4 = 18, kG4 = 17, kA4 = 16, kB4 = 15,
                     kC5 = 14, kD5 = 13, kE5 = 12, kF5 = 11, kG5 = 10;

// "Bruder Jakob" in D major, twice: sixteen bars, twelve of them with one
// F sharp each (bars 7, 8, 15 and 16 have none).
inline Griffe BruderJakob() {
  const ModuleScenario::Griff d{{kD4}, {" "}, "1/4"}, e{{kE4}, {" "}, "1/4"},
      fis{{kF4}, {"#"}, "1/4"}, g{{kG4}, {" "}, "1/4"}, a2{{kA4}, {" "}, "1/2"},
      a8{{kA4}, {" "}, "1/8"}, b8{{kB4}, {" "}, "1/8"}, g8{{kG4}, {" "}, "1/8"},
      fis4{{kF4}, {"#"}, "1/4"}, low{{kA3}, {" "}, "1/4"}, d2{{kD4}, {" "}, "1/2"};
  Griffe tune;
  for (int round = 0; round < 2; ++round) {
    for (int twice = 0; twice < 2; ++twice) tune.insert(tune.end(), {d, e, fis, d});
    for (int twice = 0; twice < 2; ++twice) tune.insert(tune.end(), {fis, g, a2});
    for (int twice = 0; twice < 2; ++twice) tune.insert(tune.end(), {a8, b8, a8, g8, fis4, d});
    for (int twice = 0; twice < 2; ++twice) tune.insert(tune.end(), {d, low, d2});
  }
  return tune;
}

// Chords with seconds, sharps and flats that hold to the end of their bar,
// naturals that cancel them, and a chord tied over a bar line.
inline Griffe ChordStudy() {
  return {
      // Bar 1: F sharp, then F natural; B flat held, then B natural.
      {{kE4, kF4, kA4}, {" ", "#", " "}, "1/4"},
      {{kF4, kG4, kB4}, {" ", " ", "b"}, "1/4"},
      {{kB4, kC5, kD5}, {"b", " ", " "}, "1/4"},
      {{kB4, kC5, kE5}, {" ", " ", " "}, "1/4"},
      // Bar 2: a new bar, the flat again; F sharp and B natural.
      {{kB4, kC5}, {"b", " "}, "1/2"},
      {{kF4, kG4, kB4}, {"#", " ", " "}, "1/4"},
      {{kC5, kD5, kF5}, {"#", " ", "#"}, "1/4"},
      // Bar 3: E flat over the bar line into bar 4.
      {{kD4, kE4}, {" ", " "}, "1/4"},
      {{kE4, kF4, kG4}, {"b", " ", " "}, "1/4"},
      {{kC5, kD5}, {" ", " "}, "1/4"},
      {{kE4, kG4, kB4}, {"b", " ", "b"}, "1/2"},
      // Bar 4: after the tie the flats are written again, a natural
      // cancels one.
      {{kE4, kG4}, {"b", " "}, "1/4"},
      {{kB4, kC5}, {" ", " "}, "1/4"},
      {{kF4, kG4, kA4}, {" ", " ", " "}, "1/2"},
  };
}

// Every duration, notes over bar lines among them, eighths and shorter to
// be beamed by the beat.
inline Griffe EveryDuration() {
  return {
      {{kG4}, {" "}, "1/8"},            // bar 1
      {{kE4, kC5}, {" ", " "}, "1/1"},  // a whole from the second eighth: 7/8 here, 1/8 on
      {{kA4}, {" "}, "1/8"},            // bar 2
      {{kB4}, {" "}, "1/16"},
      {{kC5}, {" "}, "1/16"},
      {{kD5}, {" "}, "1/32"},
      {{kE5}, {" "}, "1/32"},
      {{kD5}, {" "}, "1/16"},
      {{kC5}, {" "}, "1/4"},
      {{kB4}, {" "}, "1/2"},  // a quarter in bar 2, a quarter in bar 3
      {{kG4}, {" "}, "1/8"},
      {{kF4}, {"#"}, "1/8"},
      {{kA4}, {" "}, ""},                         // no duration: a quarter
      {{kG4, kD5}, {" ", " "}, "1/2"},            // over into bar 4
      {{kD4, kA4, kD5}, {" ", " ", " "}, "1/1"},  // 3/4 in bar 4, 1/4 in bar 5
  };
}

}  // namespace zd::testing
