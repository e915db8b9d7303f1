// "Datei" -> "vorhandene bearbeiten": list the archive, show an entry,
// remove it or make it the current song.
#pragma once

#include "program/app.h"

namespace zd {

Continuation ArchiveBrowser(App& app);

}  // namespace zd
