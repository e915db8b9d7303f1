// The sound module's screen: the current song played, with its progress.
#pragma once

#include "shell/globals.h"

namespace zd::sound {

void SoundScreen(App& app);

}  // namespace zd::sound
