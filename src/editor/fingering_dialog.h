// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's main dialog "Griffauswahl" and its commands on whole
// fingerings.
#pragma once

#include <string>

#include "program/app.h"

namespace zd {

// "^Editor" from the menu: loads the song, then the dialog (or the notice
// that a song has to be chosen first).
Continuation EditorCommand(App& app);
Continuation FingeringDialog(App& app);
Continuation DeleteFingering(App& app);
Continuation InsertFingering(App& app);
Continuation CallUpFingering(App& app);

// A fingering number as the dialog's field shows it: no leading blank, at
// most 4 characters.
std::string FingeringNumberText(int number);

}  // namespace zd
