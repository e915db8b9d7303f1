// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Archive text (CP437 bytes) as the UTF-8 that score files hold.
#pragma once

#include <string>
#include <string_view>

namespace zd::score {

// The text without its trailing blanks and zero bytes, as UTF-8: every
// byte as the glyph the screen shows for it (the control bytes as their
// symbols, a zero byte as a blank), so no control character reaches a file.
std::string ArchiveTextUtf8(std::string_view cp437);

// Text for XML content and attribute values: & < > " ' escaped.
std::string XmlEscaped(std::string_view utf8);

}  // namespace zd::score
