// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The current-song file and the return file, read and written whole.
#include "songs/song_files.h"

#include "songs/record_files.h"

namespace zd {

void ReadCurrentSong(App& app, Access access) {
  RecordFile file = OpenCurrentSongFile(app.homeDirectory, "aktlied", access);
  const CurrentSongRecord record = CurrentSongRecord::Decode(file.Read(1));
  const bool noRecord = file.Count() == 0;
  file.Close();
  // The name ends at its first blank; a zero byte (a damaged file) ends it
  // too, since no file name can hold one.
  std::string name;
  for (const char c : record.songName) {
    if (c == ' ' || c == '\0') break;
    name.push_back(c);
  }
  app.currentSongName = name;
  app.currentSongText = record.songText;
  if (noRecord) {
    app.currentSongName.clear();
    app.currentSongText.clear();
  }
}

std::string ReadSpeedSetting(const App& app, Access access) {
  RecordFile file = OpenSpeedFile(app.homeDirectory, "speed", access);
  std::string speedSetting = SpeedRecord::Decode(file.Read(1)).speedText;
  file.Close();
  // A record beyond the end of the file reads as zero bytes, whose value is 0.
  if (LeadingValue(speedSetting) < 1) speedSetting = "100";
  return speedSetting;
}

void SaveCurrentSong(App& app) {
  RecordFile file = OpenCurrentSongFile(app.homeDirectory, "aktlied");
  CurrentSongRecord record = CurrentSongRecord::Decode(file.Read(1));
  record.songName = app.currentSongName;
  record.songText = app.currentSongText;
  file.Write(1, record.Encode());
  file.Close();
  app.platform.speaker.Tone(2000, 1);
}

void WriteReturnFile(App& app) {
  RecordFile file = OpenReturnFile(app.homeDirectory, "rueck");
  ReturnRecord record = ReturnRecord::Decode(file.Read(1));
  record.returnProgram = "ziridavi";
  record.titlePrefix = app.titlePrefix;
  record.titleName = app.titleName;
  file.Write(1, record.Encode());
  file.Close();
  // The module after us starts with black on white.
  app.printColour = 0xF0;
}

}  // namespace zd
