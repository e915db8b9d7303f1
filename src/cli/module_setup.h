// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting up a song folder: the three module names the menu chains to,
// linked to the companion programs that came with this one.
#pragma once

#include <string>

namespace zd::cli {

struct ModuleLink {
  const char* name;     // the file the menu starts, in the home directory
  const char* program;  // the companion program next to ziridavi
};

inline constexpr ModuleLink kModuleLinks[] = {
    {"kordela3.pbc", "ziridavi-grafik"},
    {"kordela4.pbc", "ziridavi-sound"},
    {"zivuvevu.pbc", "ziridavi-drucker"},
};

struct SetupResult {
  int exitCode = 0;    // 0, 1 (could not make the folder or a link), 2 (no folder)
  std::string report;  // what was done, one German line per module
  std::string error;   // set when exitCode is not 0: one German line
};

// Creates dir (and its parents) if needed and links each module name in it
// to programDir/program. A file, folder or link of that name already there
// is left alone: it may be the user's own module (run only with
// kFolderModulesVariable set, platform/platform.h).
SetupResult SetUpModules(const std::string& dir, const std::string& programDir);

}  // namespace zd::cli
