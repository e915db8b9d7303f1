// ziridavi-sound without a terminal: --wav FILE and --midi FILE write the
// current song of the folder it is started in, and end.
#pragma once

#include <string>

namespace zd::sound {

// Writes the current song of `home` (its speed as stored) to `file` as WAV
// (option "--wav") or MIDI ("--midi"). Returns the exit code: 0, or 1 with
// the reason in *message (one line, UTF-8).
int ExportCurrentSong(const std::string& home, const std::string& option, const std::string& file,
                      std::string* message);

}  // namespace zd::sound
