// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one line a module says about an export that did not happen.
#pragma once

#include <string>

#include "platform/errors.h"

namespace zd::modules {

// "FILE nicht geschrieben: REASON" where the error says why, else
// "FILE nicht geschrieben, Fehlercode N" (UTF-8, as `file` is given).
std::string NotWritten(const std::string& file, const RunTimeError& error);

}  // namespace zd::modules
