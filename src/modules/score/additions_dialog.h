// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialog behind "m" in Grafik: the song's metre, key signature and
// upbeat, as the additions file writes them.
#pragma once

#include <optional>

#include "modules/common/module.h"
#include "store/additions.h"

namespace zd::score {

// The three fields hold "3/4", "1#" (or "0") and "1/4+1/8" (or nothing for
// no upbeat), as the file writes them. F8 takes them: a value the file
// could not hold is refused with the beep and the field stays for mending;
// Esc leaves everything as it was (nothing).
std::optional<SongAdditions> ChangeMetreKeyAndUpbeat(ModuleApp& app, const SongAdditions& now);

}  // namespace zd::score
