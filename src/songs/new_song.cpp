// PLACEHOLDER until written.
#include "songs/new_song.h"

namespace zd {

Continuation NewSongDialog(App&) { return Continuation::MainLoop; }

}  // namespace zd
