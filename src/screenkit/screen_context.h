// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every screen needs, the main program's and its companion modules':
// the machine, the kit, the song folder, and the texts the screen frame
// shows (program name, date, screen title).
#pragma once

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
  std::string dateText;
  std::string dayText;
  std::string monthText;
  std::string yearText;

  std::string screenTitle;
};

}  // namespace zd
