// "Einstellungen" -> "Spielgeschwindigkeit": the playback speed in "speed.gat".
#pragma once

#include "program/app.h"

namespace zd {

Continuation SpeedDialog(App& app);

}  // namespace zd
