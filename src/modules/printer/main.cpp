// ziridavi-drucker ("zivuvevu.pbc"): the printer settings for the score.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "modules/common/terminal_main.h"
#include "modules/printer/printer_screen.h"

namespace {

// A program of the suite next to this one, when it is a file that can be run.
std::string FindSuiteProgram(const std::string& name) {
  const std::string path = zd::modules::SuiteProgramPath(name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  return ::access(path.c_str(), X_OK) == 0 ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs(zd::cli::VersionText("ziridavi-drucker").c_str(), stdout);
    return 0;
  }
  zd::printer::PrinterDevices devices;
  devices.findProgram = FindSuiteProgram;
  return zd::modules::RunOnTerminal("ziridavi-drucker", "Druckerparameter",
                                    [&](zd::App& app) { zd::printer::PrinterScreen(app, devices); });
}
