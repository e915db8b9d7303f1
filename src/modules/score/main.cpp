// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-grafik ("kordela3.pbc"): the current song as a score, as
// MusicXML, as a PDF and on paper. With --musicxml FILE, --pdf FILE or
// --ly FILE it writes the song instead, without a terminal.
#include <string>
#include <vector>

#include "modules/common/command_exports.h"
#include "modules/common/terminal_main.h"
#include "modules/score/command_line.h"
#include "modules/score/score_screen.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    return zd::modules::RunCommandLine(
        "ziridavi-grafik", zd::score::UsageText(), std::vector<std::string>(argv + 1, argv + argc),
        [](const std::string& home, const std::string& option, const std::string& file,
           std::string* message, const std::function<bool()>& keepGoing) {
          return zd::score::ExportCurrentScore(home, option, file, message, keepGoing);
        });
  }
  return zd::modules::RunOnTerminal("ziridavi-grafik", zd::score::kScoreScreenTitle,
                                    [](zd::ModuleApp& app) { zd::score::ScoreScreen(app); });
}
