// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The graphics module's screen: the current song as a score, a cursor on
// one fingering, and the exports (PDF, MusicXML, print).
#pragma once

#include <functional>
#include <string>

#include "modules/common/module.h"
#include "modules/score/lilypond.h"
#include "modules/score/printing.h"

namespace zd::score {

// The programs the screen hands its work to; tests put stand-ins in place.
struct ScoreDevices {
  std::function<Engraving(const std::string& source, const std::string& pdfPath,
                          const std::function<bool()>& keepGoing)>
      engrave = [](const std::string& source, const std::string& pdfPath,
                   const std::function<bool()>& keepGoing) {
        return Engrave(source, pdfPath, keepGoing);
      };
  std::function<int(const std::string& pdfPath, const printer::PrinterSettings& settings,
                    const std::string& title, std::string* why,
                    const printer::KeepGoing& keepGoing)>
      print = PrintPdf;
};

// The module's title row (CP437).
inline constexpr const char* kScoreScreenTitle = "Grafik :  das Lied als Noten";

// Reads the song (a problem gets its box), then shows it until Esc.
void ScoreScreen(ModuleApp& app, const ScoreDevices& devices = ScoreDevices{});

}  // namespace zd::score
