// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Song names: the check made before a name is used, and the UTF-8 names of
// the files on disk.
#include "store/song_names.h"

#include "platform/cp437.h"
#include "store/record_files.h"

namespace zd {
namespace {

// Whether the bytes read as UTF-8 without a fault (so that they could be
// the disk name of a song written in UTF-8).
bool WellFormedUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int more = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(more) >= bytes.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no UTF-8.
    if ((more == 2 && value < 0x800) || (more == 3 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += static_cast<std::size_t>(more) + 1;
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
