// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number reading and printing the way the program's texts and files need
// them.
#pragma once

#include <string>

namespace zd {

// The value of the decimal number a text starts with: leading blanks are
// skipped, the number ends at the first character that cannot continue it,
// and a text without a number is 0 ("250 " is 250, "12a" is 12, "abc" is 0).
double LeadingValue(const std::string& text);

// A number as the program prints it: a leading blank for values >= 0
// (" 5", " 12"), "-" for negative ones.
std::string NumberText(double value);

}  // namespace zd
