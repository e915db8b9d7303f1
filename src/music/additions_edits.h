// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Grafik's edits of a song's additions as pure operations on the value;
// the song's one history (music/edit_history.h) takes them back with the
// song's other edits.
#pragma once

#include "store/additions.h"

namespace zd::music {

// Fingering k dotted on or off ("."), a triplet on or off (Ctrl+T), held
// into the next on or off ("~").
SongAdditions ToggleDotted(SongAdditions additions, int k);
SongAdditions ToggleTriplet(SongAdditions additions, int k);
SongAdditions ToggleTie(SongAdditions additions, int k);
// The rest after fingering k ("p"): none, then 1/4, 1/8, 1/16, 1/32 and none
// again; a rest of other lengths written in the file starts over at 1/4.
SongAdditions NextRestAfter(SongAdditions additions, int k);

// Note `note` (0..4, as the fingering numbers its notes) of fingering k
// on string `string` (1..6), or back to the program's choice with 0.
SongAdditions ChooseString(SongAdditions additions, int k, int note, int string);

}  // namespace zd::music
