// ziridavi-sound without a terminal: --wav FILE and --midi FILE write the
// current song of the folder it is started in, and end.
#pragma once

#include <string>

#include "shell/globals.h"

namespace zd::sound {

// Writes the current song of app.homeDirectory (its speed as stored) to
// `file` as WAV (option "--wav") or MIDI ("--midi"). Returns the exit code:
// 0, or 1 with the reason in *message (one line, UTF-8). Nothing is shown:
// the app's platform may be one nobody looks at.
int ExportCurrentSong(App& app, const std::string& option, const std::string& file,
                      std::string* message);

}  // namespace zd::sound
