// Editing one fingering: the staff list, the picked position and the
// attribute dialog.
#pragma once

#include "shell/globals.h"

namespace zd {

Continuation EditFingering(App& app);

}  // namespace zd
