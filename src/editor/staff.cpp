// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list the staff lines of a fingering are picked from and the picture
// left on screen while a note is edited.
#include "editor/staff.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/number_text.h"
#include "screenkit/list_window.h"

namespace zd {
namespace {

constexpr int kPictureColour = Attr(Fore::Black, Back::Cyan);
constexpr int kPickedColour = Attr(Fore::Black, Back::Red);
constexpr int kPictureTop = 5;  // the title row; the lines follow
constexpr int kPictureLeft = 3;
// Together with the title row this bounds the picture: the lines fill screen rows 6 to 21 at most.
constexpr int kPictureRows = 16;

bool OnStaff(int p) {
  return p >= 1 && p <= kStaffPositions;
}

}  // namespace

// Fills a copy, so it has to run again after the entry changes and before the list or the picture
// is shown; EditFingering does so once TakeNote may have added a note. Item 0 is left alone, as
// positions count from 1.
void BuildStaffLines(App& app) {
  const StaffTexts lines =
      StaffLines(app.fingeringTable[static_cast<std::size_t>(app.currentFingering)],
                 app.platform.screen.AsciiOnly());
  for (int p = 1; p <= kStaffPositions; ++p) {
    app.listItems[static_cast<std::size_t>(p)] = lines[static_cast<std::size_t>(p)];
  }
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
  const int picked =
      SelectFromList(app, ListPlace{kStaffPositions, 3, 4, 16, kStaffWidth, keys::kAltBackspace});
  // Tested before the range check, which would otherwise be free to turn the undo key into a plain
  // cancel.
  if (picked == kListEndedByKey) return kStaffUndo;
  return OnStaff(picked) ? picked : 0;
}

void ShowStaffPicture(App& app, int picked) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.CloseWindow();
  // The title starts at column 13, so the row is blanked over the full staff width first.
  kit.Print(kPictureTop, kPictureLeft, std::string(kStaffWidth, ' '), kPictureColour);
  kit.Print(kPictureTop, 13, app.windowTitle, kPictureColour);
  const auto shown = [&app](int p) {
    return app.listItems[static_cast<std::size_t>(p)].substr(0, kStaffWidth);
  };
  // Stops at the last position: picking 20 shows 20 to 28, nine lines, while picking 5 shows the
  // full sixteen, 5 to 20.
  const int last = std::min(kStaffPositions, picked + kPictureRows - 1);
  for (int p = picked; p <= last; ++p) {
    kit.Print(kPictureTop + 1 + p - picked, kPictureLeft, shown(p), kPictureColour);
  }
  // Has to follow the loop, which has just drawn this same row in the plain colour.
  kit.Print(kPictureTop + 1, kPictureLeft, shown(picked), kPickedColour);
}

}  // namespace zd
