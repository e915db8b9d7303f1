// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The player's tuning and capo for the tablature, kept in "stimmung.gat" of
// the song folder.
#pragma once

#include <array>
#include <string>

namespace zd::tab {

// The capo sits on fret 0 (none) up to this one.
inline constexpr int kHighestCapo = 12;

// The tunings a player can choose, numbered as the tuning file stores them.
enum class Tuning { Standard = 1, DropD = 2, Dadgad = 3, OpenG = 4, OpenD = 5 };
inline constexpr std::array<Tuning, 5> kTunings = {Tuning::Standard, Tuning::DropD, Tuning::Dadgad,
                                                   Tuning::OpenG, Tuning::OpenD};

// A tuning with a capo on fret 0 (none) to 12.
struct TuningChoice {
  Tuning tuning = Tuning::Standard;
  int capo = 0;
  bool operator==(const TuningChoice&) const = default;
};

// "stimmung.gat" read without writing: the standard tuning without capo
// when the file is missing, is not one whole record, or holds a tuning or a
// capo that is not a whole number in its range (a negative capo, a letter).
// A file that cannot be read throws RunTimeError.
TuningChoice ReadTuningChoice(const std::string& homeDirectory);

// Writes "stimmung.gat" whole, or leaves it as it was and throws
// RunTimeError. A capo outside 0..12 is written as none.
void WriteTuningChoice(const std::string& homeDirectory, const TuningChoice& choice);

}  // namespace zd::tab
