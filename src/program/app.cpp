// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main program's own frame (the kit's, with the current song in the
// status row) and the notice box the screens wait on themselves.
#include "program/app.h"

namespace zd {

void DrawScreenFrame(App& app) {
  const SongStatus status = CurrentSongStatus(app);
  DrawScreenFrame(app, status.label, status.boxed);
}

uint16_t ShowNoticeBox(App& app, const std::string& title, const std::string& line1,
                       const std::string& line2, uint16_t endKey) {
  Kit& kit = app.kit;
  kit.MouseHide();
  app.windowTitle = title;
  kit.settings.messageTitle = title;
  kit.MessageOk(line1, line2, endKey);
  kit.MouseShow();
  return kit.LastKey();
}

}  // namespace zd
