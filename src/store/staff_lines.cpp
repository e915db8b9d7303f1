// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The staff of one fingering as 28 text lines: the note names, the staff
// and ledger lines, and the notes on them.
#include "store/staff_lines.h"

namespace zd {
namespace {

// Note names of the positions from the top: German names, H for B, capital
// and small letters by octave.
constexpr char kLabels[] = "HAGFEDChagfedcHAGFEDChagfedc";
constexpr char kNoteHead[] = "\x11\x10";
// On a terminal that shows ASCII only: the same diamond, which the line's
// dashes cannot hide.
constexpr char kAsciiNoteHead[] = "<>";

bool OnStaff(int p) {
  return p >= 1 && p <= kStaffPositions;
}
bool StaffLinePosition(int p) {
  return p >= 11 && p <= 19 && p % 2 == 1;
}
bool LedgerLinePosition(int p) {
  return p % 2 == 1 && !StaffLinePosition(p);
}

}  // namespace

StaffTexts StaffCells(const FingeringEntry& entry, bool asciiHeads) {
  StaffTexts cells;
  for (std::size_t i = 0; i < entry.position.size(); ++i) {
    const int p = entry.position[i];
    // Two notes on one position (never made here) show the first, the one
    // an edit of that position works on.
    if (OnStaff(p) && cells[static_cast<std::size_t>(p)].empty()) {
      cells[static_cast<std::size_t>(p)] =
          entry.sign[i] + (asciiHeads ? kAsciiNoteHead : kNoteHead);
    }
  }
  return cells;
}

std::string StaffLine(int p, const std::string& staffCell) {
  const std::size_t prefixLength = static_cast<std::size_t>(32 - p);
  const std::size_t suffixLength = static_cast<std::size_t>(p + 2);
  std::string prefix(1, kLabels[p - 1]);
  std::string suffix;
  if (StaffLinePosition(p)) {
    prefix += ' ';
    prefix.resize(prefixLength, '-');
    suffix.assign(suffixLength, '-');
  } else if (LedgerLinePosition(p)) {
    prefix.resize(prefixLength - 3, ' ');
    prefix += "---";
    suffix = "---";
    suffix.resize(suffixLength, ' ');
  } else {
    prefix.resize(prefixLength, ' ');
    suffix.assign(suffixLength, ' ');
  }
  return prefix + staffCell + suffix;
}

StaffTexts StaffLines(const FingeringEntry& entry, bool asciiHeads) {
  const StaffTexts cells = StaffCells(entry, asciiHeads);
  StaffTexts lines;
  for (int p = 1; p <= kStaffPositions; ++p) {
    lines[static_cast<std::size_t>(p)] = StaffLine(p, cells[static_cast<std::size_t>(p)]);
  }
  return lines;
}

int StaffListFirst(const FingeringEntry& entry) {
  int highest = 0;
  for (const int p : entry.position) {
    if (OnStaff(p) && (highest == 0 || p < highest)) highest = p;
  }
  // A list opened at its last line would show nothing else.
  return highest == 0 || highest == kStaffPositions ? 7 : highest;
}

}  // namespace zd
