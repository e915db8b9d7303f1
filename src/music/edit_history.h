// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo over song values. The history keeps the current song and,
// for every change, only the fingerings it replaced and those it put in
// their place, so that a long song's history stays small: a fret typed keeps
// one fingering twice, a paste of 500 the 500 it inserted.
#pragma once

#include <cstddef>
#include <vector>

#include "music/song_writing.h"

namespace zd::edit {

class History {
 public:
  explicit History(Song opened) : current_(std::move(opened)) {}

  const Song& Current() const { return current_; }
  // The song after an edit becomes the current one; what could be redone is
  // gone. A song equal to the current one is no change.
  void Record(Song next);
  // False where there is nothing to take back (or to redo).
  bool Undo();
  bool Redo();
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < changes_.size(); }
  // The song differs from the one last saved (or opened): as many steps
  // done as then, after the same changes.
  bool Unsaved() const { return done_ != saved_ || savedLost_; }
  void MarkSaved();
  // The first fingering the last change, undo or redo touched.
  int ChangedAt() const { return changedAt_; }
  // What the history holds beyond the current song, in bytes.
  std::size_t Bytes() const;

 private:
  // Entries at..at + before.size() - 1 were `before` and became `after`.
  struct Change {
    int at = 1;
    std::vector<FingeringEntry> before, after;
    std::vector<FingeringAdditions> addedBefore, addedAfter;
    Song::Wide wideBefore, wideAfter;
  };
  void Apply(const Change& change, bool forward);

  Song current_;
  std::vector<Change> changes_;
  std::size_t done_ = 0;    // changes_[0..done_) are applied
  std::size_t saved_ = 0;   // done_ at the last save
  bool savedLost_ = false;  // the saved state's change was dropped for a new one
  int changedAt_ = 1;
};

}  // namespace zd::edit
