// ziridavi-grafik ("kordela3.pbc"): the current song as a score. For now it
// only says that the score is not there yet and goes back.
#include "modules/common/module.h"
#include "modules/common/terminal_main.h"
#include "platform/cp437.h"

using zd::operator""_cp;

int main() {
  return zd::modules::RunOnTerminal(
      "ziridavi-grafik", "Grafik :  das Lied als Noten", [](zd::App& app) {
        zd::modules::ModuleSong song;
        if (auto problem = zd::modules::ReadModuleSong(app, song)) {
          zd::modules::ShowProblem(app, *problem);
          return;
        }
        zd::modules::ShowBox(app, "Grafik", "Die Notenansicht gibt es noch nicht."_cp,
                             "Zurück zum Hauptprogramm."_cp);
      });
}
