// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions' edits.
#include "music/additions_edits.h"

namespace zd::music {
namespace {

// Drops the fingering's entry once it says nothing, so that an edit and
// its reverse give back an equal value.
void Tidy(SongAdditions& additions, int k) {
  // Looks up with find, since indexing would itself add an empty entry.
  const auto it = additions.fingerings.find(k);
  if (it != additions.fingerings.end() && it->second.Empty()) additions.fingerings.erase(it);
}

}  // namespace

SongAdditions ToggleDotted(SongAdditions additions, int k) {
  // Indexing creates the entry if k has none. Tidy may erase it again, so f must not be used after
  // that call.
  FingeringAdditions& f = additions.fingerings[k];
  f.dotted = !f.dotted;
  Tidy(additions, k);
  return additions;
}

SongAdditions ToggleTriplet(SongAdditions additions, int k) {
  FingeringAdditions& f = additions.fingerings[k];
  f.triplet = !f.triplet;
  Tidy(additions, k);
  return additions;
}

SongAdditions ToggleTie(SongAdditions additions, int k) {
  FingeringAdditions& f = additions.fingerings[k];
  f.tie = !f.tie;
  Tidy(additions, k);
  return additions;
}

// With k = 0 this steps the rests before the first chord, which TakeAdditions reads from entry 0.
SongAdditions NextRestAfter(SongAdditions additions, int k) {
  FingeringAdditions& f = additions.fingerings[k];
  const bool single = f.restsAfter.size() == 1 && !f.restsAfter[0].dotted;
  // 0 stands for no rest, several rests or a dotted one, and leads to 1/4; a single 1/8 gives 8
  // and becomes 1/16.
  const int now = single ? f.restsAfter[0].denominator : 0;
  if (f.restsAfter.empty() || !single || now < 4) {
    f.restsAfter = {WrittenLength{4, false}};
  } else if (now < 32) {
    f.restsAfter = {WrittenLength{now * 2, false}};
  } else {
    f.restsAfter.clear();
  }
  // Report drops problems whose line is 0, so an edited rest no longer points at a line of the
  // file.
  f.lines.rest = 0;
  Tidy(additions, k);
  return additions;
}

SongAdditions ChooseString(SongAdditions additions, int k, int note, int string) {
  // Returns before the indexing below can create an entry; `string` itself is not checked.
  if (note < 0 || note > 4) return additions;
  FingeringAdditions& f = additions.fingerings[k];
  f.strings[static_cast<std::size_t>(note)] = string;
  f.lines.strings = 0;
  Tidy(additions, k);
  return additions;
}

}  // namespace zd::music
