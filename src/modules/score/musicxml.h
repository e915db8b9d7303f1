// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as a partwise MusicXML 4.0 score, for other music programs.
#pragma once

#include <string>

#include "modules/common/module.h"

namespace zd::score {

// One part "Gitarre" as notation programs write a classical guitar: the
// instrument with General MIDI program 25 (nylon strings), the treble
// clef an octave down, the pitches as they sound (an octave below the
// written ones), 4/4 in whole measures with ties over the bar lines,
// beams by the quarter, the speed as tempo and metronome mark, the song
// text once as the title. All text is UTF-8, escaped.
std::string MusicXml(const modules::ModuleSong& song);

}  // namespace zd::score
