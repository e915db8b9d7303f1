// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file LilyPond left, looked at before it replaces an older PDF: one
// that is empty or cut off must not take a good one's place.
#pragma once

#include <string_view>

namespace zd::score {

// Whether the bytes are a whole PDF as far as its frame tells: "%PDF-" at
// the start and the end-of-file mark "%%EOF" within the last 1024 bytes
// (where readers look for it).
bool IsWholePdf(std::string_view bytes);

// What the user reads when it is not (UTF-8).
inline constexpr const char* kNoWholePdf = "LilyPond lieferte kein vollständiges PDF";

}  // namespace zd::score
