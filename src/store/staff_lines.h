// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The staff of one fingering as 28 text lines: the list the editor picks a
// position from, its picture beside the attribute dialog, and the staff the
// sound module shows while it plays.
#pragma once

#include <array>
#include <string>

#include "store/fingering.h"

namespace zd {

inline constexpr int kStaffPositions = 28;
inline constexpr int kStaffWidth = 34;  // characters shown of every line

// Indexed by position 1..28 (0 unused).
using StaffTexts = std::array<std::string, kStaffPositions + 1>;

// The text on each position: the note's sign and its head (the characters
// 17 and 16), or empty where no note stands. Notes on positions outside
// 1..28 (only a file made elsewhere holds them) are not drawn.
// asciiHeads: the terminal shows ASCII only; the head is "<>" then.
StaffTexts StaffCells(const FingeringEntry& entry, bool asciiHeads = false);

// Line p: the fixed prefix of 32 - p characters, the cell, the suffix of
// p + 2 characters.
std::string StaffLine(int p, const std::string& staffCell);

// The 28 lines of a fingering.
StaffTexts StaffLines(const FingeringEntry& entry, bool asciiHeads = false);

// The line the list opens at: the highest note, 7 without a note in 1..28
// and when the highest is on 28.
int StaffListFirst(const FingeringEntry& entry);

}  // namespace zd
