// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The SHA-256 checksum that pairs an additions file with its song file.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// The SHA-256 of the bytes as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace zd
