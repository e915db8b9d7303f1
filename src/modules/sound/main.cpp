// ziridavi-sound ("kordela4.pbc"): hear the current song. With --wav FILE
// or --midi FILE it writes the song instead, without a terminal.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "modules/common/terminal_main.h"
#include "modules/sound/command_line.h"
#include "modules/sound/sound_screen.h"
#include "platform/cp437.h"

using zd::operator""_cp;

int main(int argc, char** argv) {
  if (argc > 1) {
    // No terminal: the song of the current folder is written to a file.
    char folder[4096];
    const std::string home = getcwd(folder, sizeof folder) ? folder : ".";
    std::string message;
    const int code = argc == 3 ? zd::sound::ExportCurrentSong(home, argv[1], argv[2], &message)
                               : zd::sound::ExportCurrentSong(home, "", "", &message);
    if (code != 0) std::fprintf(stderr, "ziridavi-sound: %s\n", message.c_str());
    return code;
  }
  return zd::modules::RunOnTerminal("ziridavi-sound", "Sound :  das Lied anhören"_cp,
                                    [](zd::ModuleApp& app) { zd::sound::SoundScreen(app); });
}
