// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a song name may be, and the name a song's files carry on disk.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// A song's name in code page 437, as the archive holds it, with every rule
// about it: what a new name may be, where the current song's stored name
// ends, and the names of its files on disk.
class SongName {
 public:
  explicit SongName(std::string name) : name_(std::move(name)) {}

  // The current song's name as its record holds it: the name ends at its
  // first blank, and a zero byte (a damaged file) ends it too, since no
  // file name can hold one.
  static SongName FromField(std::string_view field);

  const std::string& Text() const { return name_; }

  // Whether the name can be a song's name: one that names the song's own
  // file and nothing else. Not empty; no blank, since the current song's
  // name ends at its first blank and a name with one inside would lead to
  // another song's file; nothing that leaves the folder or names it ("/",
  // "..", "."); no zero byte.
  bool Usable() const;

  // The name of the song's file on disk for an extension (".git", ".pdf",
  // ...): ASCII stays as it is, every other character is written in UTF-8,
  // so that "grüße" becomes "grüße.git" for every Linux tool. A name that no
  // file may carry is refused with run-time error 64, as DataFileName
  // refuses it. Every file named after a song, its exports included, takes
  // its name from here.
  std::string FileName(const std::string& extension) const;

  // The name such a file had when it was written with the code page 437
  // bytes themselves (a song folder copied over from a DOS disk), or "" when
  // that name is the same as FileName's or could be the UTF-8 name of
  // another song: a song's own old file is used only where it cannot be
  // another song's new one.
  std::string OldFileName(const std::string& extension) const;

 private:
  std::string name_;
};

// Shorthands for SongName(name).Usable(), .FileName(extension) and
// .OldFileName(extension).
bool UsableSongName(const std::string& name);
std::string SongFileName(const std::string& songName, const std::string& extension);
std::string OldSongFileName(const std::string& songName, const std::string& extension);

}  // namespace zd
