// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports of ziridavi-grafik from the command line.
#include "modules/score/command_line.h"

#include "modules/common/export_text.h"
#include "modules/common/module.h"
#include "modules/score/lilypond.h"
#include "modules/score/musicxml.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/record_files.h"
#include "store/tuning_file.h"

namespace zd::score {

std::string UsageText() {
  return std::string(kUsageLine) +
         "\n"
         "Zeigt das aktuelle Lied des Liederordners (des aktuellen Verzeichnisses)\n"
         "als Noten. Mit einer dieser Optionen schreibt es das Lied ohne Terminal\n"
         "in DATEI und endet:\n"
         "\n"
         "      --musicxml DATEI  als MusicXML (für andere Notenprogramme)\n"
         "      --pdf DATEI       als PDF, gesetzt von LilyPond, mit Papier und\n"
         "                        Notengröße aus den Druckerparametern\n"
         "      --ly DATEI        als LilyPond-Quelltext dieses PDF\n"
         "  -h, --help            diesen Text zeigen\n"
         "  -V, --version         die Version zeigen\n"
         "\n"
         "Exit-Status: 0 geschrieben, 1 Fehler (eine Zeile sagt warum), 128+n Signal n.\n"
         "Mehr in: man ziridavi-grafik\n";
}

// Gathers the song, its notices, the printer settings and the tuning first, and only then builds
// and writes the chosen format. *message is assigned or appended to but not cleared here, so it
// should come in empty; after a return of 0 it can still hold notices.
int ExportCurrentScore(const std::string& homeDirectory, const std::string& option,
                       const std::string& file, std::string* message,
                       const std::function<bool()>& keepGoing) {
  // Checked before anything is read. Past this point the option is one of three, so whatever is
  // neither --musicxml nor --ly further down is --pdf.
  if ((option != "--musicxml" && option != "--pdf" && option != "--ly") || file.empty()) {
    *message = kUsageLine;
    return 1;
  }
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(homeDirectory, song)) {
    *message = Cp437ToUtf8(problem->line1 + " " + problem->line2);
    return 1;
  }
  // Written all the same, but the user hears what the song leaves out.
  if (const auto gap = music::GapNoticeOf(song.gap)) *message = gap->line1 + " " + gap->line2;
  // And what of the additions file was not used.
  for (const std::string& line : modules::AdditionsReport(song)) {
    // One notice per line: a gap notice and two additions lines make three lines, with no empty
    // line in front when there is no gap.
    if (!message->empty()) *message += "\n";
    *message += line;
  }
  // Paper and staff size as F2 engraves them; no settings, the defaults.
  printer::PrinterSettings settings;
  // Settings and tuning are read in separate try blocks, so that a failure in one keeps the other
  // and neither stops the export.
  try {
    if (auto stored = printer::ReadPrinterSettings(homeDirectory)) settings = *stored;
  } catch (const RunTimeError&) {
  }
  // The tablature in the tuning the screen keeps; none kept, the standard.
  tab::TuningChoice tuning;
  try {
    tuning = tab::ReadTuningChoice(homeDirectory);
  } catch (const RunTimeError&) {
  }
  // Worked out once, so that MusicXML and LilyPond get the same strings and frets.
  const SongTab tab = TabOf(song.music, tuning);
  try {
    // The only check for --musicxml and --ly; --pdf hands keepGoing on to Engrave, which asks
    // again between its waits.
    if (!keepGoing()) return 1;
    if (option == "--musicxml") {
      WriteWholeFile(homeDirectory, file, MusicXml(song, tab));
      return 0;
    }
    const std::string source = LilyPondSource(song, settings, tab);
    if (option == "--ly") {
      WriteWholeFile(homeDirectory, file, source);
      return 0;
    }
    const Engraving result = Engrave(source, file, keepGoing, kEngraveLimit, homeDirectory);
    // A failed PDF write also ends here, since Engrave catches that error itself. The reason
    // replaces the notices gathered above.
    if (!result.ok) {
      *message = file + " nicht geschrieben: " + Cp437ToUtf8(result.errorLine);
      return 1;
    }
  } catch (const RunTimeError& error) {
    *message = modules::NotWritten(file, error);
    return 1;
  }
  return 0;
}

int ExportCurrentScore(ModuleApp& app, const std::string& option, const std::string& file,
                       std::string* message, const std::function<bool()>& keepGoing) {
  // Only the folder is taken from app: the song is read from there again.
  return ExportCurrentScore(app.homeDirectory, option, file, message, keepGoing);
}

}  // namespace zd::score
