// ziridavi-grafik ("kordela3.pbc"): the current song as a score, as
// MusicXML, as a PDF and on paper.
#include "modules/common/terminal_main.h"
#include "modules/score/score_screen.h"

int main() {
  return zd::modules::RunOnTerminal("ziridavi-grafik", "Grafik :  das Lied als Noten",
                                    [](zd::ModuleApp& app) { zd::score::ScoreScreen(app); });
}
