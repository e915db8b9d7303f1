// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "Lied hinzufügen": ask for a song's file name and text and
// append it to the archive.
#pragma once

#include "program/app.h"

namespace zd {

Continuation NewSongDialog(App& app);

}  // namespace zd
