// The graphics module's screen: the current song as a score, a cursor on
// one fingering, and the exports (PDF, MusicXML, print).
#pragma once

#include "shell/globals.h"

namespace zd::score {

// Reads the song (a problem gets its box), then shows it until Esc.
void ScoreScreen(App& app);

}  // namespace zd::score
