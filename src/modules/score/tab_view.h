// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as tablature on the text screen, in the same slots as the score
// (score_layout.h), so that the cursor, the keys and the clicks do the same
// in both: six lines, the highest string on top, the fret numbers on them,
// the fingering numbers above, the note values below, the chord names above
// the numbers where the song has any.
//
// Left of the lines stand the open strings' names and "TAB". A fret number
// stands in the slot's second column; a note that goes on over a bar line
// has a tie sign "~" before its fret. A note without a place gets a sign in
// a row of its own under the lines (only where the song has such a note):
// "v" too low for the tuning, "^" too high for the neck, "x" not to be held
// with the other notes; the info line names them.
#pragma once

#include "modules/score/score_layout.h"
#include "modules/score/tablature.h"

namespace zd::score {

inline constexpr uint8_t kBelowSign = 'v';
inline constexpr uint8_t kAboveSign = '^';
inline constexpr uint8_t kNoRoomSign = 'x';

// The tablature's layout: the score's slots and systems, the tablature's
// rows. The score takes the rows from kScoreTop to `bottom`.
ScoreLayout LayOutTab(const music::Music& music, const SongTab& tab, int bottom = kScoreBottom);

// The row of string 1..6 in a system of the tablature.
int StringRow(const ScoreLayout& layout, int system, int string);
// The row of the signs for notes without a place, 0 where the song has none.
int MarkRow(const ScoreLayout& layout, const SongTab& tab, int system);

// Draws the screen that shows chord `cursor`, the cursor on it. Returns the
// screen's number.
int DrawTab(Kit& kit, const ScoreLayout& layout, const music::Music& music, const SongTab& tab,
            int cursor);

}  // namespace zd::score
