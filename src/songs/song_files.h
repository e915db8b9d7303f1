// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// File operations of the program on whole records: the current song and the
// return file.
#pragma once

#include "shell/globals.h"
#include "songs/record_files.h"

namespace zd {

// Reads record 1 of "aktlied.gat" into currentSongName (cut at its first
// blank) and currentSongText; no record gives no current song.
void ReadCurrentSong(App& app, Access access = Access::Update);

// The speed setting as stored in record 1 of "speed.gat", or "100" when the
// stored text has no value of at least 1 (no file, no record, blanks).
std::string ReadSpeedSetting(const App& app, Access access = Access::Update);

// Writes currentSongName and currentSongText into record 1 of "aktlied.gat",
// then sounds 2000 Hz for one tick.
void SaveCurrentSong(App& app);

// Writes "ziridavi", titlePrefix and titleName into record 1 of "rueck.dat"
// and sets the colours to black on white.
void WriteReturnFile(App& app);

}  // namespace zd
