// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Grafik's edits of a song's additions as pure operations on the value,
// and the history that takes them back one by one and brings them again.
#pragma once

#include <vector>

#include "store/additions.h"

namespace zd::music {

// Fingering k dotted on or off ("."), a triplet on or off (Ctrl+T), held
// into the next on or off ("~").
SongAdditions ToggleDotted(SongAdditions additions, int k);
SongAdditions ToggleTriplet(SongAdditions additions, int k);
SongAdditions ToggleTie(SongAdditions additions, int k);
// The rest after fingering k ("p"): none, then 1/4, 1/8, 1/16, 1/32 and none
// again; a rest of other lengths written in the file starts over at 1/4.
SongAdditions NextRestAfter(SongAdditions additions, int k);

// Note `note` (0..4, as the fingering numbers its notes) of fingering k
// on string `string` (1..6), or back to the program's choice with 0.
SongAdditions ChooseString(SongAdditions additions, int k, int note, int string);

// The additions as they were before each edit, and after each one taken
// back. A new edit forgets what could be brought again.
class AdditionsHistory {
 public:
  // `before` is the value the edit changed.
  void Keep(const SongAdditions& before);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The value before the newest edit; `now` goes to the redo side.
  SongAdditions Undo(const SongAdditions& now);
  // The value the newest undo took back; `now` goes to the undo side.
  SongAdditions Redo(const SongAdditions& now);

 private:
  std::vector<SongAdditions> undo_;
  std::vector<SongAdditions> redo_;
};

}  // namespace zd::music
