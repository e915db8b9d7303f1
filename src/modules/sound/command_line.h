// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-sound without a terminal: --wav FILE and --midi FILE write the
// current song of the folder it is started in, and end.
#pragma once

#include <functional>
#include <string>

#include "shell/globals.h"

namespace zd::sound {

// The first line of the usage text, also said on a wrong call.
inline constexpr const char* kUsageLine = "Aufruf: ziridavi-sound [--wav DATEI | --midi DATEI]";
// The whole usage text (--help), plain ASCII.
std::string UsageText();

// Writes the current song of app.homeDirectory (its speed as stored) to
// `file` as WAV (option "--wav") or MIDI ("--midi"). Returns the exit code:
// 0, or 1 with the reason in *message (one line, UTF-8). Nothing is shown:
// the app's platform may be one nobody looks at. `keepGoing` false (a
// signal came) stops before anything replaces the file, and while the WAV
// is rendered.
int ExportCurrentSong(App& app, const std::string& option, const std::string& file,
                      std::string* message,
                      const std::function<bool()>& keepGoing = [] { return true; });

}  // namespace zd::sound
