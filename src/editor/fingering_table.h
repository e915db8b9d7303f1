// The song in memory: loading, counting and saving the fingering table.
#pragma once

#include "shell/globals.h"

namespace zd {

// Empties the table and fills it from the current song's file. Returns
// false, loading nothing, when there is no current song: the caller then
// continues at Continuation::NoSongNotice.
bool LoadSongNotes(App& app);

// Sets fingeringCount and lastEmptyEntry.
void CountFingerings(App& app);

// Writes the table back into the current song's file.
void SaveSongNotes(App& app);

}  // namespace zd
