// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-sound without a terminal: --wav FILE and --midi FILE write the
// current song of the folder it is started in, and end.
#pragma once

#include <functional>
#include <string>

#include "modules/common/module.h"

namespace zd::sound {

// The first line of the usage text, also said on a wrong call.
inline constexpr const char* kUsageLine = "Aufruf: ziridavi-sound [--wav DATEI | --midi DATEI]";
// The whole usage text (--help), in UTF-8.
std::string UsageText();

// Writes the current song of homeDirectory (its speed as stored) to `file`
// as WAV (option "--wav") or MIDI ("--midi"). Returns the exit code: 0, or 1
// with the reason in *message (one line, UTF-8). Nothing is shown and no
// terminal is needed. `keepGoing` false (a signal came) stops before
// anything replaces the file, and while the WAV is rendered.
int ExportCurrentSong(
    const std::string& homeDirectory, const std::string& option, const std::string& file,
    std::string* message, const std::function<bool()>& keepGoing = [] { return true; });
// The same for the folder of a module's state; its screen is not touched.
int ExportCurrentSong(
    ModuleApp& app, const std::string& option, const std::string& file, std::string* message,
    const std::function<bool()>& keepGoing = [] { return true; });

}  // namespace zd::sound
