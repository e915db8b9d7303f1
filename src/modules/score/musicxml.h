// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as a partwise MusicXML 4.0 score, for other music programs.
#pragma once

#include <string>

#include "modules/common/module.h"
#include "modules/score/tablature.h"

namespace zd::score {

// One part "Gitarre" as notation programs write a classical guitar: the
// instrument with General MIDI program 25 (nylon strings), the treble
// clef an octave down, the pitches as they sound (an octave below the
// written ones), 4/4 in whole measures with ties over the bar lines,
// beams by the quarter, the speed as tempo and metronome mark, the song
// text once as the title. All text is UTF-8, escaped.
//
// A second part "Gitarre (Tabulatur)", silent on a MIDI channel of its
// own, holds the same notes note for note as tablature (six lines, the
// tuning of `tab`, its capo, the same beams), as the readers of MusicXML
// take a tablature staff from a part of its own. Every note with a place
// carries its string and its fret (counted from the capo) in both parts; a
// note without one has neither and a bracketed x for its head on the
// tablature. The capo is also words over the start of the notes, and a
// song that ends at an empty fingering says so under its last note. The
// chord names stand above the notes as harmonies: root, kind (with our
// suffix as its text), the bass where it is not the root.
std::string MusicXml(const modules::ModuleSong& song, const SongTab& tab);
// The same for the standard tuning without capo.
std::string MusicXml(const modules::ModuleSong& song);

}  // namespace zd::score
