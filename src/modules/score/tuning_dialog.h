// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The small dialog in which the player chooses the tuning and the capo the
// tablature is worked out for.
#pragma once

#include <optional>

#include "modules/common/module.h"
#include "music/fretboard.h"

namespace zd::score {

// The dialog's title (CP437).
inline constexpr const char* kTuningTitle = "Stimmung";

// Shows the tunings and the capo, `current` chosen. The arrow keys up and
// down (or the tuning's digit, or a click on its row) choose the tuning,
// left and right (or - and +) move the capo; Enter takes the choice, Esc
// leaves it as it was (nothing).
std::optional<tab::TuningChoice> ChooseTuning(ModuleApp& app, const tab::TuningChoice& current);

// "kein" or "3. Bund": where the capo sits (CP437).
std::string CapoText(int capo);

}  // namespace zd::score
