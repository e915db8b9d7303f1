// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alt+Backspace in the editor: the newest change or deletion of a
// fingering taken back, step by step back to the song as the editor opened
// it, with a line that says what came back.
#pragma once

#include "music/song_edits.h"
#include "program/app.h"

namespace zd {

// The song as the edit left it becomes the song in memory; the edit's undo
// goes into the history.
void KeepEdit(App& app, music::Edited edited);

// Fingering `number` changed in place from `before`: kept in the history
// unless it ended as it began.
void KeepChange(App& app, int number, const FingeringEntry& before);

// From "Griffauswahl", its dialog closed: the newest edit taken back, then
// the dialog again, proposing the fingering it brought back; with nothing to
// take back, a beep and the dialog as it was.
Continuation UndoInFingeringDialog(App& app);

// From the staff list, its window closed: as above; when the edit was one to
// the fingering being edited, its staff list comes back instead of the
// dialog.
Continuation UndoInStaffList(App& app);

}  // namespace zd
