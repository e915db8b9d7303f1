// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Notices, the info box, the yes/no question and the question before the
// program ends.
#pragma once

#include "program/app.h"

namespace zd {

Continuation ShowNotice(App& app);
Continuation ResumeAtTarget(App& app);
Continuation ShowInfo(App& app);
Continuation NoSongNotice(App& app);
Continuation QuitConfirm(App& app);

}  // namespace zd
