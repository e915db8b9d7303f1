// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-sound ("kordela4.pbc"): hear the current song. With --wav FILE
// or --midi FILE it writes the song instead, without a terminal.
#include <string>
#include <vector>

#include "modules/common/command_exports.h"
#include "modules/common/terminal_main.h"
#include "modules/sound/command_line.h"
#include "modules/sound/sound_screen.h"
#include "platform/cp437.h"

using zd::operator""_cp;

int main(int argc, char** argv) {
  if (argc > 1) {
    return zd::modules::RunCommandLine(
        "ziridavi-sound", zd::sound::UsageText(), std::vector<std::string>(argv + 1, argv + argc),
        [](const std::string& home, const std::string& option, const std::string& file,
           std::string* message, const std::function<bool()>& keepGoing) {
          return zd::sound::ExportCurrentSong(home, option, file, message, keepGoing);
        });
  }
  return zd::modules::RunOnTerminal("ziridavi-sound", zd::sound::SoundScreenTitle(),
                                    [](zd::ModuleApp& app) { zd::sound::SoundScreen(app); });
}
