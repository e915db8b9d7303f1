// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts for standard output and standard error: written in UTF-8 in the
// source, they go out as they are where the user's locale is UTF-8, and
// with the German letters spelled in ASCII (ä as "ae", ß as "ss") where it
// is not, so that a C locale never shows broken bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zd::cli {

// True where the locale the environment names (LC_ALL, LC_CTYPE, LANG, as
// setlocale(LC_CTYPE, "") reads them) writes UTF-8.
bool LocaleIsUtf8();

// The text in ASCII: ä ö ü Ä Ö Ü ß as ae oe ue Ae Oe Ue ss, the typographic
// quotes and dashes as their ASCII forms, any other character beyond ASCII
// as '?'. ASCII stays as it is.
std::string AsciiSpelling(std::string_view utf8);

// The text as the locale can show it: itself under UTF-8, else its ASCII
// spelling.
std::string ForLocale(std::string_view utf8);

// Writes the text to the stream as the locale can show it.
void Print(std::FILE* stream, std::string_view utf8);

}  // namespace zd::cli
