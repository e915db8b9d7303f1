// ziridavi-sound ("kordela4.pbc"): hear the current song. With --wav FILE
// or --midi FILE it writes the song instead, without a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "modules/common/terminal_main.h"
#include "modules/sound/command_line.h"
#include "modules/sound/sound_screen.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"

using zd::operator""_cp;

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs(zd::cli::VersionText("ziridavi-sound").c_str(), stdout);
    return 0;
  }
  if (argc > 1) {
    // No terminal: the song is read on a machine that nobody looks at.
    char folder[4096];
    zd::headless::HeadlessMachine machine(getcwd(folder, sizeof folder) ? folder : ".");
    zd::Kit kit(machine.platform);
    zd::App app(machine.platform, kit);
    app.homeDirectory = machine.dos.home;
    std::string message;
    const int code = argc == 3 ? zd::sound::ExportCurrentSong(app, argv[1], argv[2], &message)
                               : zd::sound::ExportCurrentSong(app, "", "", &message);
    if (code != 0) std::fprintf(stderr, "ziridavi-sound: %s\n", message.c_str());
    return code;
  }
  return zd::modules::RunOnTerminal("ziridavi-sound", "Sound :  das Lied anhören"_cp,
                                    [](zd::App& app) { zd::sound::SoundScreen(app); });
}
