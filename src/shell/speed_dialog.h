// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Einstellungen" -> "Spielgeschwindigkeit": the playback speed in "speed.gat".
#pragma once

#include "program/app.h"

namespace zd {

Continuation SpeedDialog(App& app);

}  // namespace zd
