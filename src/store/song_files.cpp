// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The current-song file and the return file, read and written whole.
#include "store/song_files.h"

#include "platform/cp437.h"
#include "platform/number_text.h"
#include "store/data_files.h"
#include "store/record_files.h"
#include "store/song_names.h"

namespace zd {

// The name is cut at its first blank or zero byte, while the text keeps all 40 stored characters,
// trailing blanks included.
void ReadCurrentSong(const std::string& homeDirectory, std::string& currentSongName,
                     std::string& currentSongText, Access access) {
  RecordFile file = OpenCurrentSongFile(homeDirectory, kCurrentSongFile.base, access);
  const CurrentSongRecord record = CurrentSongRecord::Decode(file.Read(1));
  // A file shorter than 48 bytes also counts as no record, although Read(1) still returns the
  // bytes it has.
  const bool noRecord = file.Count() == 0;
  file.Close();
  currentSongName = SongName::FromField(record.songName).Text();
  currentSongText = record.songText;
  // Without this, an empty file would give a text of 40 zero bytes, and a damaged one a partial
  // name.
  if (noRecord) {
    currentSongName.clear();
    currentSongText.clear();
  }
}

// A valid setting comes back as its 5 stored characters, filling included; only the fallback is 3
// long.
std::string ReadSpeedSetting(const std::string& homeDirectory, Access access) {
  RecordFile file = OpenSpeedFile(homeDirectory, kSpeedFile.base, access);
  std::string speedSetting = SpeedRecord::Decode(file.Read(1)).speedText;
  file.Close();
  // A record beyond the end of the file reads as zero bytes, whose value is 0.
  if (LeadingValue(speedSetting) < 1) speedSetting = "100";
  return speedSetting;
}

void SaveCurrentSong(const std::string& homeDirectory, const std::string& currentSongName,
                     const std::string& currentSongText) {
  RecordFile file = OpenCurrentSongFile(homeDirectory, kCurrentSongFile.base);
  CurrentSongRecord record = CurrentSongRecord::Decode(file.Read(1));
  record.songName = currentSongName;
  record.songText = currentSongText;
  // Encode cuts or blank-fills to 8 and 40 characters. Record 1 may be written even to an empty
  // file, since Count() + 1 is then 1. An empty name is stored as 8 blanks and reads back as no
  // current song.
  file.Write(1, record.Encode());
  file.Close();
}

void WriteReturnFile(const std::string& homeDirectory, const std::string& titlePrefix,
                     const std::string& titleName) {
  RecordFile file = OpenReturnFile(homeDirectory, kReturnFile.base);
  ReturnRecord record = ReturnRecord::Decode(file.Read(1));
  // Exactly fills its 8-character field; the two titles are cut or blank-filled to 10 each.
  record.returnProgram = "ziridavi";
  record.titlePrefix = titlePrefix;
  record.titleName = titleName;
  file.Write(1, record.Encode());
  file.Close();
}

SongStatus CurrentSongStatus(const CurrentSong& song) {
  // The name alone decides, because a saved empty song reads back with a text of 40 blanks.
  if (song.currentSongName.empty()) return {};
  return {" aktuelles Lied :  "_cp,
          " " + song.currentSongName + kSongFile.extension + " * " + song.currentSongText + " "};
}

}  // namespace zd
