// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// File operations of the program on whole records: the current song and the
// return file.
#pragma once

#include <string>

#include "store/record_files.h"

namespace zd {

// The current song: its name ("" = none, else the base of its song file) and
// the archive's 40-character text. The main program and the modules keep it.
struct CurrentSong {
  std::string currentSongName;
  std::string currentSongText;
};

// The status row's words for the current song: a label and the text in its
// box (" NAME.git * TEXT "); both empty without a current song.
struct SongStatus {
  std::string label;
  std::string boxed;
};
SongStatus CurrentSongStatus(const CurrentSong& song);

// Reads record 1 of "aktlied.gat" into currentSongName (cut at its first
// blank) and currentSongText; no record gives no current song.
void ReadCurrentSong(const std::string& homeDirectory, std::string& currentSongName,
                     std::string& currentSongText, Access access = Access::Update);

// The speed setting as stored in record 1 of "speed.gat", or "100" when the
// stored text has no value of at least 1 (no file, no record, blanks).
std::string ReadSpeedSetting(const std::string& homeDirectory, Access access = Access::Update);

// Writes currentSongName and currentSongText into record 1 of "aktlied.gat".
void SaveCurrentSong(const std::string& homeDirectory, const std::string& currentSongName,
                     const std::string& currentSongText);

// Writes "ziridavi", titlePrefix and titleName into record 1 of "rueck.dat".
void WriteReturnFile(const std::string& homeDirectory, const std::string& titlePrefix,
                     const std::string& titleName);

}  // namespace zd
