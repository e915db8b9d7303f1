// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The staff of the current fingering: the list the user picks a position
// from, and the static picture beside the attribute dialog.
#pragma once

#include <string>

#include "program/app.h"
#include "store/staff_lines.h"

namespace zd {

// From entry currentFingering into listItems 1..28.
void BuildStaffLines(App& app);

// " Griff-Nr. 5 (1/4)": the list's title for entry currentFingering.
std::string StaffTitle(const App& app);

// What ShowStaffList returns for Alt+Backspace, the window still open.
inline constexpr int kStaffUndo = kListEndedByKey;

// Shows the staff lines (BuildStaffLines first) in the list window and
// returns the picked position with the window still open, or 0 when the user
// cancelled: returnTarget is then 1 and the caller continues at
// Continuation::ResumeAtTarget. Alt+Backspace gives kStaffUndo.
int ShowStaffList(App& app);

// Closes the list window and draws the lines from the picked position on,
// unframed, with that line highlighted.
void ShowStaffPicture(App& app, int picked);

}  // namespace zd
