// PLACEHOLDER until written.
#include "editor/fingering_table.h"

namespace zd {

bool LoadSongNotes(App& app) { return !app.currentSongName.empty(); }
void CountFingerings(App&) {}
void SaveSongNotes(App&) {}

}  // namespace zd
