// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-grafik without a terminal: --musicxml FILE, --pdf FILE and
// --ly FILE write the current song of the folder it is started in, and end.
#pragma once

#include <functional>
#include <string>

#include "modules/common/module.h"

namespace zd::score {

// The first line of the usage text, also said on a wrong call.
inline constexpr const char* kUsageLine =
    "Aufruf: ziridavi-grafik [--musicxml DATEI | --pdf DATEI | --ly DATEI]";
// The whole usage text (--help), in UTF-8.
std::string UsageText();

// Writes the current song of homeDirectory to `file` as MusicXML
// ("--musicxml"), as a PDF engraved by LilyPond with the printer module's
// paper and staff size ("--pdf") or as the LilyPond source of that PDF
// ("--ly"). Returns the exit code: 0, or 1 with the reason in *message (one
// line, UTF-8). `keepGoing` false (a signal came) stops before anything
// replaces the file, and while LilyPond works.
int ExportCurrentScore(
    const std::string& homeDirectory, const std::string& option, const std::string& file,
    std::string* message, const std::function<bool()>& keepGoing = [] { return true; });
// The same for the folder of a module's state; its screen is not touched.
int ExportCurrentScore(
    ModuleApp& app, const std::string& option, const std::string& file, std::string* message,
    const std::function<bool()>& keepGoing = [] { return true; });

}  // namespace zd::score
