// PLACEHOLDER until written.
#include "editor/edit_fingering.h"

namespace zd {

Continuation EditFingering(App&) { return Continuation::MainLoop; }

}  // namespace zd
