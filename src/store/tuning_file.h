// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The player's tuning and capo for the tablature, kept in "stimmung.gat" of
// the song folder.
#pragma once

#include <string>

#include "store/fretboard.h"

namespace zd::tab {

// "stimmung.gat" read without writing: the standard tuning without capo
// when the file is missing, is not one whole record, or holds a tuning or a
// capo outside its range. A file that cannot be read throws RunTimeError.
TuningChoice ReadTuningChoice(const std::string& homeDirectory);

// Writes "stimmung.gat" whole, or leaves it as it was and throws
// RunTimeError. A capo outside 0..12 is written as none.
void WriteTuningChoice(const std::string& homeDirectory, const TuningChoice& choice);

}  // namespace zd::tab
