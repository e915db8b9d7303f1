// ziridavi-grafik ("kordela3.pbc"): the current song as a score, as
// MusicXML, as a PDF and on paper.
#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "modules/common/terminal_main.h"
#include "modules/score/score_screen.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs(zd::cli::VersionText("ziridavi-grafik").c_str(), stdout);
    return 0;
  }
  return zd::modules::RunOnTerminal("ziridavi-grafik", "Grafik :  das Lied als Noten",
                                    [](zd::App& app) { zd::score::ScoreScreen(app); });
}
