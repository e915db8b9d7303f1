// PLACEHOLDER until written.
#include "songs/song_files.h"

namespace zd {

void ReadCurrentSong(App&) {}
void SaveCurrentSong(App&) {}
void WriteReturnFile(App&) {}

}  // namespace zd
