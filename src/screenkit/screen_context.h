// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every screen needs, the main program's and its companion modules':
// the machine, the kit, the song folder, and the texts the screen frame
// shows (program name, date, screen title, current song).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "screenkit/kit.h"

namespace zd {

struct ScreenContext {
  ScreenContext(Platform& platform, Kit& kit) : platform(platform), kit(kit) {}
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;

  Platform& platform;
  Kit& kit;

  // Program name and the start-up values.
  std::string titlePrefix;
  std::string titleName;
  std::string homeDirectory;
  // Held while the program runs: no second program works on the same folder.
  std::shared_ptr<void> homeLock;
  std::string dateText;
  std::string dayText;
  std::string monthText;
  std::string yearText;

  std::string screenTitle;

  // The current song ("" = none); the text is the archive's 40-character field.
  std::string currentSongName;
  std::string currentSongText;
};

}  // namespace zd
