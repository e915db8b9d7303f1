// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The strings chosen by hand ("saiten" in the song's additions): a note
// with a string of its own is played there, where that string can sound
// it; the choice of the other notes' strings is left to the fretboard.
#pragma once

#include <vector>

#include "music/fretboard.h"
#include "music/song_music.h"

namespace zd::tab {

// Whether a string (1..6) can sound the key under the tuning and capo.
bool StringSounds(const TuningChoice& choice, int string, int key);

// Narrows the places a note may take to its chosen string, when it has one
// that can sound it; else the options stay as they are.
void KeepChosenString(const music::Note& note, const TuningChoice& choice,
                      std::vector<Place>& options);

// The chosen strings that cannot sound their note: where the additions
// said so, and why (German), for the report of lines not taken.
std::vector<AdditionsProblem> UnsoundableStrings(const music::Music& music,
                                                 const TuningChoice& choice);

}  // namespace zd::tab
