// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a song name may be, and the name a song's files carry on disk.
#pragma once

#include <string>

namespace zd {

// Whether a name can be a song's name: one that names the song's own file
// and nothing else. Not empty; no blank, since the current song's name ends
// at its first blank and a name with one inside would lead to another
// song's file; nothing that leaves the folder or names it ("/", "..", ".");
// no zero byte.
bool UsableSongName(const std::string& name);

// The name of a song's file on disk, for a song name in code page 437 (as
// the archive holds it) and an extension (".git", ".pdf", ...): ASCII stays
// as it is, every other character is written in UTF-8, so that "grüße"
// becomes "grüße.git" for every Linux tool. A name that no file may carry
// is refused with run-time error 64, as DataFileName refuses it. Every file
// named after a song, its exports included, takes its name from here.
std::string SongFileName(const std::string& songName, const std::string& extension);

// The name such a file had when it was written with the code page 437
// bytes themselves (a song folder copied over from a DOS disk), or "" when
// that name is the same as SongFileName's or could be the UTF-8 name of
// another song: a song's own old file is used only where it cannot be
// another song's new one.
std::string OldSongFileName(const std::string& songName, const std::string& extension);

}  // namespace zd
