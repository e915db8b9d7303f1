// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Song names: the check made before a name is used, and the UTF-8 names of
// the files on disk.
#include "store/song_names.h"

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "store/record_files.h"

namespace zd {
namespace {

// Whether the bytes read as UTF-8 without a fault (so that they could be
// the disk name of a song written in UTF-8).
bool WellFormedUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (!DecodeUtf8(bytes, i)) return false;
  }
  return true;
}

}  // namespace

SongName SongName::FromField(std::string_view field) {
  return SongName(std::string(field.substr(0, field.find_first_of(std::string_view(" \0", 2)))));
}

bool SongName::Usable() const {
  return !name_.empty() && name_ != "." && name_.find("..") == std::string::npos &&
         name_.find_first_of(std::string(" /\0", 3)) == std::string::npos;
}

std::string SongName::FileName(const std::string& extension) const {
  std::string onDisk;
  for (const char c : name_) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      onDisk.push_back(c);
    } else {
      AppendUtf8(onDisk, Cp437ToUnicode(byte));
    }
  }
  // The check on the name as the user gave it: UTF-8 adds no "/" or "."
  // of its own, so both forms are refused alike.
  DataFileName(name_, extension);
  return DataFileName(onDisk, extension);
}

std::string SongName::OldFileName(const std::string& extension) const {
  const std::string old = DataFileName(name_, extension);
  if (old == FileName(extension) || WellFormedUtf8(name_)) return "";
  return old;
}

bool UsableSongName(const std::string& name) {
  return SongName(name).Usable();
}

std::string SongFileName(const std::string& songName, const std::string& extension) {
  return SongName(songName).FileName(extension);
}

std::string OldSongFileName(const std::string& songName, const std::string& extension) {
  return SongName(songName).OldFileName(extension);
}

}  // namespace zd
