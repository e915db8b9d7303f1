// PLACEHOLDER until written.
#include "songs/archive_browser.h"

namespace zd {

Continuation ArchiveBrowser(App&) { return Continuation::MainLoop; }

}  // namespace zd
