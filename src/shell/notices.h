// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The info box, the notice without a current song and the question before
// the program ends.
#pragma once

#include "program/app.h"

namespace zd {

Continuation ShowInfo(App& app);
Continuation NoSongNotice(App& app);
Continuation QuitConfirm(App& app);

}  // namespace zd
