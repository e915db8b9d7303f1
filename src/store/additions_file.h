// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions file "NAME.zus" on disk, paired with the song file
// "NAME.git" by the SHA-256 of the song file's bytes: read, checked against
// the song, kept aside when it no longer matches, written whole.
//
// Writing order of a save (the song first, then its additions): a crash at
// any step leaves the old pair, the new pair, or a song with an additions
// file whose "lied" value names the other song's bytes, which is reported
// and not used. A song file whose bytes do not change keeps a matching pair
// at every step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/additions.h"

namespace zd {

// What the modules and the exports say, once, of an additions file that does
// not match its song.
inline constexpr const char* kAdditionsUnmatched =
    "Zusatzangaben passen nicht mehr zum Lied: nicht verwendet";

enum class AdditionsState {
  kNone,       // no additions file
  kMatched,    // it belongs to the song file as it is
  kUnmatched,  // its "lied" value names other bytes (or none): not used
};

struct LoadedAdditions {
  AdditionsState state = AdditionsState::kNone;
  SongAdditions additions;                 // empty unless matched
  std::vector<AdditionsProblem> problems;  // the lines not taken, if matched
};

// The name of a song's additions file, by the song file's name rules.
std::string AdditionsFileName(const std::string& songName);

// All bytes of the song's file ("" for a missing one), read as the record
// files read it.
std::string SongFileBytes(const std::string& homeDirectory, const std::string& songName);

// Reads the song's additions file and pairs it with the song file's bytes.
// A file that cannot be read as a plain file of the folder (a link, a
// folder) counts as none; one longer than a few hundred kilobytes too.
LoadedAdditions ReadAdditionsFile(const std::string& homeDirectory, const std::string& songName,
                                  std::string_view songBytes);

// Keeps an unmatched additions file under "NAME.zus.alt" (or, with that
// taken, "NAME.zus.alt2" ...), so that saving the song destroys nothing the
// user wrote. Nothing happens without an additions file.
void KeepUnmatchedAdditions(const std::string& homeDirectory, const std::string& songName);

// Writes the additions file whole for the song file's bytes as they now are
// (their SHA-256 becomes its "lied" value), through the whole-file writer.
// The caller holds the folder's lock.
void WriteAdditionsFile(const std::string& homeDirectory, const std::string& songName,
                        SongAdditions additions, std::string_view songBytes);

}  // namespace zd
