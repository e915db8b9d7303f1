// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fingering table: filled from the song file, counted, written back.
#include "store/fingering_table.h"

#include <algorithm>
#include <string>

#include "store/record_files.h"

namespace zd {
namespace {

FingeringEntry& Entry(SongInMemory& app, int k) {
  return app.fingeringTable[static_cast<std::size_t>(k)];
}

bool InUseAt(const SongInMemory& app, int k) {
  return app.fingeringTable[static_cast<std::size_t>(k)].InUse();
}

// The first empty entry from `from` on; kTableEntries when there is none.
int FirstEmptyFrom(const SongInMemory& app, int from) {
  for (int k = from; k <= kLastEntry; ++k) {
    if (!InUseAt(app, k)) return k;
  }
  return kTableEntries;
}

// The last entry in use; 0 when none is.
int LastInUse(const SongInMemory& app) {
  for (int k = kLastEntry; k >= 1; --k) {
    if (InUseAt(app, k)) return k;
  }
  return 0;
}

bool HasAnyByte(const std::string& record) {
  return record.find_first_not_of('\0') != std::string::npos;
}

}  // namespace

void EnsureFingeringTable(SongInMemory& app) {
  if (app.fingeringTable.size() < static_cast<std::size_t>(kTableEntries)) {
    app.fingeringTable.resize(static_cast<std::size_t>(kTableEntries));
  }
}

std::string EncodeEntry(const FingeringEntry& entry) {
  return entry.Encode();
}

FingeringEntry DecodeEntry(std::string_view record) {
  return FingeringEntry::Decode(record);
}

std::string SongFileOf(const std::vector<FingeringEntry>& table, int count) {
  std::string bytes;
  for (int k = 1; k <= count && k < static_cast<int>(table.size()); ++k)
    bytes += EncodeEntry(table[static_cast<std::size_t>(k)]);
  return bytes + EncodeEntry(FingeringEntry{});
}

bool LoadSongNotes(SongInMemory& app, Access access) {
  if (app.songName.empty()) return false;
  EnsureFingeringTable(app);
  for (FingeringEntry& entry : app.fingeringTable) entry.Clear();

  RecordFile file = OpenSongFile(app.songFolder, app.songName, access);
  const long long count = file.Count();
  // Records past the table's end stay on disk as they are; a save never
  // reaches them.
  const int readable = count < kLastEntry ? static_cast<int>(count) : kLastEntry;
  const std::string records = file.ReadMany(1, readable);
  const auto length = static_cast<std::size_t>(FingeringEntry::kLength);
  for (int k = 1; k <= readable; ++k) {
    Entry(app, k) = DecodeEntry(std::string_view(records).substr((k - 1) * length, length));
  }
  // A file cut inside its last record still holds that record's first bytes:
  // they are kept as an entry, and a save writes the record whole again.
  if (count < kLastEntry) {
    const std::string tail = file.Read(count + 1);
    if (HasAnyByte(tail)) Entry(app, static_cast<int>(count) + 1) = DecodeEntry(tail);
  }
  file.Close();
  LoadedAdditions loaded =
      ReadAdditionsFile(app.songFolder, app.songName, SongFileBytes(app.songFolder, app.songName));
  app.additions = std::move(loaded.additions);
  app.additionsState = loaded.state;
  app.additionsProblems = std::move(loaded.problems);
  return true;
}

void CountFingerings(SongInMemory& app) {
  EnsureFingeringTable(app);
  app.lastEmptyEntry = FirstEmptyFrom(app, 1);
  app.fingeringCount = app.lastEmptyEntry - 1;
}

int LengthOnceFilled(const SongInMemory& app) {
  if (app.lastEmptyEntry >= kLastEntry) return kLastEntry;
  const int next = FirstEmptyFrom(app, app.lastEmptyEntry + 1);
  return next > kLastEntry ? kLastEntry : next - 1;
}

void SaveSongNotes(SongInMemory& app) {
  // Counted afresh, so that a save that follows a change without the main
  // dialog in between (a hang-up while a fingering is edited) still writes
  // every fingering.
  CountFingerings(app);
  const int records = LengthOnceFilled(app);
  RecordFile file = OpenSongFile(app.songFolder, app.songName);
  // Every field of a written record comes from the entry, so nothing of the
  // record it replaces needs to be read first.
  RecordChanges changes;
  for (int k = 1; k <= records; ++k) changes[k] = EncodeEntry(Entry(app, k));
  // Deleting a fingering before an insertion's gap leaves two empty entries
  // in a row, and the fingerings behind them out of the range above. They
  // must not be lost: what the file does not already hold of them is written
  // too; records that hold it stay untouched.
  //
  // Behind the last entry in use the table holds no fingering, yet the file
  // may: the fingerings deleted since the song was loaded, which the song
  // left behind as it grew shorter. They are written over with the empty
  // entries the table holds there, since filling the gap that ends the song
  // would otherwise bring them back as if they still belonged to it. The
  // file keeps its length; records past the table's end are never read, so
  // they stay as they are.
  const long long held = file.Count();
  const int lastInUse = LastInUse(app);
  const int reach = static_cast<int>(std::min<long long>(held, kLastEntry));
  const int last = std::max(lastInUse, reach);
  const std::string onDisk = file.ReadMany(records + 1, last - records);
  const auto length = static_cast<std::size_t>(FingeringEntry::kLength);
  for (int k = records + 1; k <= last; ++k) {
    std::string record = EncodeEntry(Entry(app, k));
    if (k > held) {
      changes[k] = std::move(record);
      continue;
    }
    const FingeringEntry there = DecodeEntry(std::string_view(onDisk).substr(
        static_cast<std::size_t>(k - records - 1) * length, length));
    const bool differs = EncodeEntry(there) != record;
    if (k <= lastInUse ? differs : there.InUse()) changes[k] = std::move(record);
  }
  // An additions file that belongs to other bytes is kept aside before the
  // song changes: what the user wrote there is never lost or paired anew.
  if (app.additionsState == AdditionsState::kUnmatched) {
    KeepUnmatchedAdditions(app.songFolder, app.songName);
    app.additionsState = AdditionsState::kNone;
  }
  // The song is replaced as a whole: a crash or a full disk leaves the old
  // song or the new one, never half of each.
  file.WriteAtOnce(changes);
  file.Close();
  SaveAdditions(app);
}

void SaveAdditions(SongInMemory& app) {
  // A file of other bytes is kept aside, never written over.
  if (app.additionsState == AdditionsState::kUnmatched) {
    KeepUnmatchedAdditions(app.songFolder, app.songName);
    app.additionsState = AdditionsState::kNone;
  }
  if (app.additionsState != AdditionsState::kMatched && app.additions.Empty()) return;
  // Written after the song: a crash in between leaves additions whose
  // "lied" value names the old bytes, reported as unmatched, never taken
  // for the new song's.
  WriteAdditionsFile(app.songFolder, app.songName, app.additions,
                     SongFileBytes(app.songFolder, app.songName));
  app.additionsState = AdditionsState::kMatched;
}

}  // namespace zd
