// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "Lied hinzufügen": ask for a song's file name and text and
// append it to the archive.
#pragma once

#include "shell/globals.h"

namespace zd {

Continuation NewSongDialog(App& app);

}  // namespace zd
