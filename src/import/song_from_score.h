// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An imported score made into a song: its fingerings in the one form the
// import writes (notes in slots 1.. from the lowest up, the kind from the
// sign, the duration kind from the duration) and the statements of its
// additions file, with a German line for each kind of change on the way.
#pragma once

#include <string>
#include <vector>

#include "import/imported_score.h"
#include "store/fingering.h"
#include "store/tuning_file.h"

namespace zd::import {

struct ImportedSong {
  bool ok = false;
  std::string error;
  std::vector<FingeringEntry> fingerings;  // fingering 1 first
  // The additions' statements without the header and the "lied" line.
  std::vector<std::string> statements;
  std::vector<std::string> changes;
};

// The song of the score, its strings checked against the tuning they will
// be played in.
ImportedSong SongOf(const ImportedScore& score, const tab::TuningChoice& tuning);

// A duration in ticks as the additions file and the song write it: "1/4",
// "1/8." for a dotted one; empty where no single value has that length.
std::string ValueText(long long ticks);

}  // namespace zd::import
