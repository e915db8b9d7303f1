// ziridavi-sound without a terminal: --wav FILE and --midi FILE write the
// current song of the folder it is started in, and end.
#pragma once

#include <string>

#include "modules/common/module.h"

namespace zd::sound {

// Writes the current song of homeDirectory (its speed as stored) to `file`
// as WAV (option "--wav") or MIDI ("--midi"). Returns the exit code: 0, or 1
// with the reason in *message (one line, UTF-8). Nothing is shown and no
// terminal is needed.
int ExportCurrentSong(const std::string& homeDirectory, const std::string& option,
                      const std::string& file, std::string* message);
// The same for the folder of a module's state; its screen is not touched.
int ExportCurrentSong(ModuleApp& app, const std::string& option, const std::string& file,
                      std::string* message);

}  // namespace zd::sound
