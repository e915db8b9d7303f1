// ziridavi-sound ("kordela4.pbc"): hear the current song.
#include "modules/common/terminal_main.h"
#include "modules/sound/sound_screen.h"
#include "platform/cp437.h"

using zd::operator""_cp;

int main() {
  return zd::modules::RunOnTerminal("ziridavi-sound", "Sound :  das Lied anhören"_cp,
                                    zd::sound::SoundScreen);
}
