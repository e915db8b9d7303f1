// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a standard MIDI file (format 0 or 1) into an imported score: the
// notes of one channel, their onsets put on the grid of 1/32 notes and
// triplet eighths, their pitches spelled with sharps (flats in flat keys).
#pragma once

#include <string_view>

#include "import/imported_score.h"

namespace zd::import {

// The channel is the one chosen (1..16), else the first whose program is a
// guitar (25-32 as General MIDI counts them), else the first with notes.
ReadResult ReadMidi(std::string_view bytes, const ImportChoice& choice);

}  // namespace zd::import
