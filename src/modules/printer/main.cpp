// ziridavi-drucker ("zivuvevu.pbc"): the printer settings. For now it only
// says that they are not there yet and goes back.
#include "modules/common/module.h"
#include "modules/common/terminal_main.h"
#include "platform/cp437.h"

using zd::operator""_cp;

int main() {
  return zd::modules::RunOnTerminal("ziridavi-drucker", "Druckerparameter", [](zd::App& app) {
    zd::modules::ShowBox(app, "Druckerparameter", "Die Druckereinstellungen gibt es noch nicht."_cp,
                         "Zurück zum Hauptprogramm."_cp);
  });
}
