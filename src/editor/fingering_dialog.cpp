// PLACEHOLDER until written.
#include "editor/fingering_dialog.h"

namespace zd {

Continuation EditorCommand(App&) { return Continuation::MainLoop; }
Continuation FingeringDialog(App&) { return Continuation::MainLoop; }
Continuation DeleteFingering(App&) { return Continuation::MainLoop; }
Continuation InsertFingering(App&) { return Continuation::MainLoop; }
Continuation CallUpFingering(App&) { return Continuation::MainLoop; }

}  // namespace zd
