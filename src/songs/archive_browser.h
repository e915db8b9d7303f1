// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "vorhandene bearbeiten": list the archive, show an entry,
// remove it or make it the current song.
#pragma once

#include "program/app.h"

namespace zd {

Continuation ArchiveBrowser(App& app);

}  // namespace zd
