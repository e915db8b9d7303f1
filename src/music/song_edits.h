// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's changes to a song's fingerings as operations on the song
// value, each giving back the new song and the edit that takes it back, and
// the history those edits are kept in, newest last.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "store/fingering.h"

namespace zd::music {

// The song's fingerings as the editor holds them: entry k is fingering k,
// entry 0 is never used.
using Fingerings = std::vector<FingeringEntry>;

// What it takes to bring the song back as it was before one edit: only the
// entry the edit changed or dropped, never a copy of the song.
struct SongEdit {
  enum class Kind {
    Change,  // one fingering's notes or duration changed; `entry` is how it was
    Delete,  // fingering `number` was deleted; `entry` is the fingering deleted
    Insert,  // an empty fingering was inserted at `number`; `entry` is the one
             // the song's end entry (count + 1) held before
  };
  Kind kind = Kind::Change;
  int number = 0;  // the fingering changed, deleted or inserted at
  int count = 0;   // the number of fingerings counted before a delete or insert
  FingeringEntry entry;
};

// A song and the edit that takes it back to what it was.
struct Edited {
  Fingerings song;
  SongEdit undo;
};

// Every field of two entries alike, the texts byte for byte (an empty sign
// and a blank one are not the same: they put the note head one column apart).
bool SameEntry(const FingeringEntry& a, const FingeringEntry& b);

// Fingering `number` becomes `now`.
Edited ChangeFingering(Fingerings song, int number, FingeringEntry now);
// Fingering `number` (1..count) goes; the ones after it move down by one and
// entry `count` is emptied.
Edited DeleteFingering(Fingerings song, int number, int count);
// An empty fingering at `number` (1..count); the ones from it on, up to the
// end entry count + 1, move up by one.
Edited InsertFingering(Fingerings song, int number, int count);

// The song as it was before the edit, given the song as the edit left it.
Fingerings Undo(Fingerings song, const SongEdit& edit);

// The edits since the editor was opened, newest last. Empty, it holds no
// memory at all.
class EditHistory {
 public:
  void Keep(SongEdit edit) { edits_.push_back(std::move(edit)); }
  bool Empty() const { return edits_.empty(); }
  // The newest edit, taken out of the history; none when it is empty.
  std::optional<SongEdit> TakeNewest();
  // The memory the history holds on to, in edits.
  std::size_t Capacity() const { return edits_.capacity(); }
  // Forgets every edit and gives their memory back.
  void Clear() { std::vector<SongEdit>().swap(edits_); }

 private:
  std::vector<SongEdit> edits_;
};

}  // namespace zd::music
