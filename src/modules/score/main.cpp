// ziridavi-grafik ("kordela3.pbc"): the current song as a score, as
// MusicXML, as a PDF and on paper.
#include "modules/common/terminal_main.h"
#include "modules/score/score_screen.h"

int main() {
  return zd::modules::RunOnTerminal("ziridavi-grafik", zd::score::kScoreScreenTitle,
                                    [](zd::App& app) { zd::score::ScoreScreen(app); });
}
