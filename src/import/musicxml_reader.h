// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a MusicXML score (partwise, as MuseScore, TuxGuitar and our own
// export write it) into an imported score: one part and one staff of it.
#pragma once

#include <string_view>

#include "import/imported_score.h"

namespace zd::import {

// The largest document read: a guitar part of a thousand fingerings takes
// a small part of it; anything beyond is not a song.
inline constexpr std::size_t kLargestDocument = 16u << 20;

// Reads the document's bytes. The part is the one chosen, else the first
// whose instrument is a guitar (a MIDI program 25-32, a TAB staff, a name
// with "Gitarre" or "Guitar"), else the first; its staff the one chosen,
// else the first. No entity is expanded and nothing is fetched from
// elsewhere: a document that declares entities is refused.
ReadResult ReadMusicXml(std::string_view document, const ImportChoice& choice);

}  // namespace zd::import
