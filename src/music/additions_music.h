// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song's additions laid over its chords: the song-wide metre, key and
// upbeat, and each fingering's dot, triplet, tie, rests and strings, with
// the checks that need the song itself (MusicOf calls it).
#pragma once

#include "music/song_music.h"
#include "store/additions.h"

namespace zd::music {

// Sets what the additions say on the music (whose chords MusicOf has read,
// their strings included) and leaves out, reported, what cannot be taken.
void TakeAdditions(Music& music, const SongAdditions& additions);

// The beat the notes are beamed and counted by: a dotted quarter in 6/8,
// 9/8 and 12/8 (and their 16ths), else the metre's own beat unit.
int BeatUnits(const Metre& metre);

}  // namespace zd::music
