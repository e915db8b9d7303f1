// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fingering edits as operations on the song value, and their undo.
#include "music/song_edits.h"

namespace zd::music {
namespace {

// The index is not checked, so callers keep it within the table. Deleting reaches entry count at
// most, while inserting and undoing an insert reach entry count + 1, which must exist.
FingeringEntry& At(Fingerings& song, int k) {
  return song[static_cast<std::size_t>(k)];
}

}  // namespace

bool SameEntry(const FingeringEntry& a, const FingeringEntry& b) {
  return a.position == b.position && a.sign == b.sign && a.kind == b.kind &&
         a.durationText == b.durationText && a.durationKind == b.durationKind;
}

Edited ChangeFingering(Fingerings song, int number, FingeringEntry now) {
  // The old entry has to be moved out before the new one is moved in. Count stays 0 because Undo
  // does not read it for a change.
  SongEdit undo{SongEdit::Kind::Change, number, 0, std::move(At(song, number))};
  At(song, number) = std::move(now);
  return {std::move(song), std::move(undo)};
}

Edited DeleteFingering(Fingerings song, int number, int count) {
  SongEdit undo{SongEdit::Kind::Delete, number, count, At(song, number)};
  // Runs upwards so that each entry is read before it is overwritten: with number 2 and count 4,
  // entry 3 goes to 2 and 4 to 3, then 4 is cleared.
  for (int i = number; i < count; ++i) At(song, i) = std::move(At(song, i + 1));
  At(song, count).Clear();
  return {std::move(song), std::move(undo)};
}

Edited InsertFingering(Fingerings song, int number, int count) {
  // The shift below overwrites entry count + 1, so its content is saved here.
  SongEdit undo{SongEdit::Kind::Insert, number, count, At(song, count + 1)};
  // Runs downwards for the same reason: with number 2 and count 3, entry 3 goes to 4 and 2 to 3.
  for (int i = count + 1; i > number; --i) At(song, i) = std::move(At(song, i - 1));
  At(song, number).Clear();
  return {std::move(song), std::move(undo)};
}

Fingerings Undo(Fingerings song, const SongEdit& edit) {
  const int number = edit.number;
  const int count = edit.count;
  switch (edit.kind) {
    case SongEdit::Kind::Change:
      At(song, number) = edit.entry;
      break;
    case SongEdit::Kind::Delete:
      for (int i = count; i > number; --i) At(song, i) = std::move(At(song, i - 1));
      At(song, number) = edit.entry;
      break;
    case SongEdit::Kind::Insert:
      // Closing the gap overwrites the inserted entry.
      for (int i = number; i <= count; ++i) At(song, i) = std::move(At(song, i + 1));
      At(song, count + 1) = edit.entry;
      break;
  }
  return song;
}

std::optional<SongEdit> EditHistory::TakeNewest() {
  if (edits_.empty()) return std::nullopt;
  SongEdit newest = std::move(edits_.back());
  edits_.pop_back();
  // Nothing left to take back: the history holds no memory again.
  if (edits_.empty()) Clear();
  return newest;
}

}  // namespace zd::music
