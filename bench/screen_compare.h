// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compares the picture a terminal shows, parsed back from the bytes the
// program sent, with the screen the headless machine has after the same
// keys: proof that fewer bytes still draw the same screen.
#pragma once

#include <string>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"
#include "screen_changes.h"
#include "support/vt_screen.h"

namespace zd::bench {

struct TerminalLook {
  terminal::ColourDepth depth = terminal::ColourDepth::Full;
  bool underline = true;  // the terminal can underline
};

struct Difference {
  int cells = 0;      // cells that look different, margin included
  std::string first;  // where the first one is, and what it is
};

// The screen stands centred in the terminal, black around it.
Difference CompareScreen(const vt::VtScreen& shown, const Frame& frame, const TerminalLook& look,
                         const terminal::GlyphTable& glyphs);

}  // namespace zd::bench
