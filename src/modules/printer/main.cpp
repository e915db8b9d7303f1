// ziridavi-drucker ("zivuvevu.pbc"): the printer settings for the score.
#include "modules/common/terminal_main.h"
#include "modules/printer/printer_screen.h"

int main() {
  return zd::modules::RunOnTerminal("ziridavi-drucker", "Druckerparameter",
                                    [](zd::App& app) { zd::printer::PrinterScreen(app); });
}
