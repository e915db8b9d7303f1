// The song as a partwise MusicXML 4.0 score, for other music programs.
#pragma once

#include <string>

#include "modules/common/module.h"

namespace zd::score {

// One part "Gitarre" on a treble clef, transposed an octave down as guitar
// music is written: the pitches are the written ones, so every reader shows
// the notes where the screen does and plays them an octave lower. 4/4, the
// song text as title, chords, note values and the bar lines of the screen.
// All text is UTF-8, escaped.
std::string MusicXml(const modules::ModuleSong& song);

}  // namespace zd::score
