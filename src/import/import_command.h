// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "ziridavi --import FILE [NAME [TEXT]]": a MusicXML (.musicxml, .xml,
// .mxl) or MIDI file (.mid, .midi) made into a song of the song folder: an
// archive entry as "Lied hinzufügen" makes it, the song file and its
// additions file.
#pragma once

#include <string>
#include <vector>

#include "import/imported_score.h"

namespace zd::import {

struct ImportRequest {
  std::string file;
  std::string name;  // UTF-8; empty: made from the title
  std::string text;  // UTF-8; empty: the title
  ImportChoice choice;
  bool tuning = false;  // also take the file's tuning and capo into stimmung.gat
  bool speed = false;   // also take the file's tempo into speed.gat
};

struct ImportOutcome {
  int exitCode = 1;
  std::vector<std::string> lines;  // UTF-8, for standard output
  std::string error;               // UTF-8, for standard error
};

ImportOutcome RunImport(const std::string& homeDirectory, const ImportRequest& request);

// The name a title makes: its letters and digits, lower case, umlauts
// spelled out, at most 8; "import" where none are left.
std::string NameFromTitle(const std::string& title);

}  // namespace zd::import
