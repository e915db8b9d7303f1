// "Einstellungen" -> "Spielgeschwindigkeit": the playback speed in "speed.gat".
#pragma once

#include "shell/globals.h"

namespace zd {

Continuation SpeedDialog(App& app);

}  // namespace zd
