// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing one fingering: the staff list, the picked position and the
// attribute dialog.
#pragma once

#include "program/app.h"

namespace zd {

Continuation EditFingering(App& app);

}  // namespace zd
