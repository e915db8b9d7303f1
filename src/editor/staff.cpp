// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The staff lines of a fingering, the list they are picked from and the
// picture left on screen while a note is edited.
#include "editor/staff.h"

#include <algorithm>

#include "songs/list_window.h"

namespace zd {
namespace {

// Note names of the positions from the top: German names, H for B, capital
// and small letters by octave.
constexpr char kLabels[] = "HAGFEDChagfedcHAGFEDChagfedc";
constexpr char kNoteHead[] = "\x11\x10";
// On a terminal that shows ASCII only: the same diamond, which the line's
// dashes cannot hide.
constexpr char kAsciiNoteHead[] = "<>";

constexpr int kPictureColour = 0x30;  // black on cyan
constexpr int kPickedColour = 0x40;   // black on red
constexpr int kPictureTop = 5;        // the title row; the lines follow
constexpr int kPictureLeft = 3;
constexpr int kPictureRows = 16;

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

void BuildStaffLines(App& app) {
  const StaffTexts lines =
      StaffLines(app.fingeringTable[static_cast<std::size_t>(app.currentFingering)],
                 app.platform.screen.AsciiOnly());
  for (int p = 1; p <= kStaffPositions; ++p) {
    app.listItems[static_cast<std::size_t>(p)] = lines[static_cast<std::size_t>(p)];
  }
}

int StaffListFirst(const FingeringEntry& entry) {
  int highest = 0;
  for (const int p : entry.position) {
    if (OnStaff(p) && (highest == 0 || p < highest)) highest = p;
  }
  // A list opened at its last line would show nothing else.
  return highest == 0 || highest == kStaffPositions ? 7 : highest;
}

std::string StaffTitle(const App& app) {
  const FingeringEntry& entry = app.fingeringTable[static_cast<std::size_t>(app.currentFingering)];
  return " Griff-Nr." + NumberText(app.currentFingering) + " (" + entry.durationText + ")";
}

int ShowStaffList(App& app) {
  const FingeringEntry& entry = app.fingeringTable[static_cast<std::size_t>(app.currentFingering)];
  app.windowTitle = StaffTitle(app);
  app.listFirst = StaffListFirst(entry);
  app.returnTarget = 1;
  const int picked = SelectFromList(app, ListPlace{kStaffPositions, 3, 4, 16, kStaffWidth});
  return OnStaff(picked) ? picked : 0;
}

void ShowStaffPicture(App& app, int picked) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.CloseWindow();
  kit.Print(kPictureTop, kPictureLeft, std::string(kStaffWidth, ' '), kPictureColour);
  kit.Print(kPictureTop, 13, app.windowTitle, kPictureColour);
  const auto shown = [&app](int p) {
    return app.listItems[static_cast<std::size_t>(p)].substr(0, kStaffWidth);
  };
  const int last = std::min(kStaffPositions, picked + kPictureRows - 1);
  for (int p = picked; p <= last; ++p) {
    kit.Print(kPictureTop + 1 + p - picked, kPictureLeft, shown(p), kPictureColour);
  }
  kit.Print(kPictureTop + 1, kPictureLeft, shown(picked), kPickedColour);
}

}  // namespace zd
