// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song in memory: loading, counting and saving the fingering table
// together with the song's additions file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/additions_file.h"
#include "store/fingering.h"
#include "store/record_files.h"

namespace zd {

// The fingerings of the current song and where the editor stands in them.
// The song's file is named by the folder and song name of the screen that
// holds it.
struct SongInMemory {
  SongInMemory(const std::string& songFolder, const std::string& songName)
      : songFolder(songFolder), songName(songName) {}
  SongInMemory(const SongInMemory&) = delete;
  SongInMemory& operator=(const SongInMemory&) = delete;

  const std::string& songFolder;
  const std::string& songName;  // "" = no current song

  // Entries 0..1001 (0 unused).
  std::vector<FingeringEntry> fingeringTable;
  int fingeringCount = 0;
  int currentFingering = 0;
  int lastEmptyEntry = 1;

  // The song's additions ("NAME.zus"), as loaded with the song: used only
  // when they match the song file (additionsState), with the lines that
  // could not be taken.
  SongAdditions additions;
  AdditionsState additionsState = AdditionsState::kNone;
  std::vector<AdditionsProblem> additionsProblems;
};

// Entries 0..1001: a song of at most 1000 fingerings and the empty entry
// that always follows it (entry 0 is never used).
inline constexpr int kLastEntry = kFingeringCapacity + 1;
inline constexpr int kTableEntries = kLastEntry + 1;

// Gives the table its entries 0..1001 should it not have them yet.
void EnsureFingeringTable(SongInMemory& app);

// Empties the table and fills it from the current song's file. Returns
// false, loading nothing, when there is no current song: the caller then
// continues at Continuation::NoSongNotice. Read-only access (the modules)
// leaves a missing song file missing: the song is empty. The additions file
// is read and paired with it.
bool LoadSongNotes(SongInMemory& app, Access access = Access::Update);

// Sets fingeringCount and lastEmptyEntry.
void CountFingerings(SongInMemory& app);

// Writes the table back into the current song's file, then the additions
// for the new bytes: an unmatched additions file is first kept aside
// (KeepUnmatchedAdditions); matched ones, or new ones that say anything,
// are written with the new "lied" value. A song without additions writes
// only its song file.
void SaveSongNotes(SongInMemory& app);

// Writes only the additions, for the song file as it is on disk (a module
// that changes nothing else); nothing when there are none to keep.
void SaveAdditions(SongInMemory& app);

// How long the song becomes once its first empty entry (lastEmptyEntry, as
// last counted) is in use: the in-use entries behind it join the count up to
// the next empty entry. A save writes at least that many records.
int LengthOnceFilled(const SongInMemory& app);

// The file record of an entry and the entry of a file record.
std::string EncodeEntry(const FingeringEntry& entry);
FingeringEntry DecodeEntry(std::string_view record);

// The bytes of a song file that holds just these fingerings (entries 1 ..
// count of a table), as a save writes a new song: a record each and the
// empty one after. A song saved that way has exactly these bytes, so their
// checksum names it in an additions file before it is written.
std::string SongFileOf(const std::vector<FingeringEntry>& table, int count);

}  // namespace zd
