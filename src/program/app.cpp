// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main program's own frame: the kit's, with the current song in the
// status row.
#include "program/app.h"

namespace zd {

void DrawScreenFrame(App& app) {
  const SongStatus status = CurrentSongStatus(app);
  DrawScreenFrame(app, status.label, status.boxed);
}

}  // namespace zd
