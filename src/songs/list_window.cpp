// PLACEHOLDER until written.
#include "songs/list_window.h"

namespace zd {

void ShowTextWindow(App&, const TextWindowPlace&) {}
int SelectFromList(App&, const ListPlace&) { return 0; }
void DrawBevelFrame(App&, const BevelFrame&) {}

}  // namespace zd
