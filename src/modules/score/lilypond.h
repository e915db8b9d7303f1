// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song engraved by LilyPond: the source the module writes, and the run
// of lilypond that turns it into a PDF.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "modules/common/module.h"
#include "modules/score/tablature.h"
#include "store/printer_settings.h"

namespace zd::score {

// LilyPond source for the song: its text as the title and nothing below
// it, a treble clef an octave down with the written pitches where the
// screen has them, 4/4 in whole measures with notes tied over the bar
// lines, beams by the quarter, the speed as the tempo mark; LilyPond sets
// the accidentals and bar numbers. Paper and staff size from the printer
// settings.
//
// Under the notes a tablature staff, tuned as `tab` says with the capo's
// frets added to every string and each note's string given, so that
// LilyPond sets the frets the screen shows; a note without a place has a
// bracketed x under the tablature instead, and a line under the music
// says what it means. Above the notes the chord names as the screen spells
// them. A tuning other than the standard one is named above the music, the
// capo over the start of the notes. A song that ends at an empty fingering
// with fingerings behind it has the notice of it under the last system.
std::string LilyPondSource(const modules::ModuleSong& song,
                           const printer::PrinterSettings& settings, const SongTab& tab);
// The same for the standard tuning without capo.
std::string LilyPondSource(const modules::ModuleSong& song,
                           const printer::PrinterSettings& settings);

struct Engraving {
  bool ok = false;
  bool stopped = false;   // the user stopped it
  std::string errorLine;  // LilyPond's first error line, or why it did not run (CP437)
};

inline constexpr std::chrono::seconds kEngraveLimit{300};

// Runs lilypond on `source` in a fresh temporary folder (removed again)
// and writes the PDF to `pdfPath`, whole or not at all, as an export beside
// the songs of `homeDirectory` (WholeFileWriter; empty: the PDF's own
// folder). A file LilyPond leaves that is no whole PDF replaces nothing.
// `keepGoing` is called while lilypond works, about ten times a second;
// false stops it. A failure, a stop or the time limit leave `pdfPath` as
// it was.
Engraving Engrave(const std::string& source, const std::string& pdfPath,
                  const std::function<bool()>& keepGoing,
                  std::chrono::seconds limit = kEngraveLimit,
                  const std::string& homeDirectory = "");

}  // namespace zd::score
