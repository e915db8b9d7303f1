// The song as a partwise MusicXML 4.0 score, for other music programs.
#pragma once

#include <string>

#include "modules/common/module.h"

namespace zd::score {

// One part "Gitarre" on a treble clef an octave down, 4/4, the song text as
// title; the written pitches, chords, note values and the bar lines of the
// screen. All text is UTF-8, escaped.
std::string MusicXml(const modules::ModuleSong& song);

}  // namespace zd::score
