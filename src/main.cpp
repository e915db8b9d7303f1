// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the command line, starts the program on the real terminal and ends
// with its exit code, or hands over to a chained module.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/locale_text.h"
#include "cli/module_setup.h"
#include "import/import_command.h"
#include "platform/terminal/program_path.h"
#include "platform/terminal/terminal.h"
#include "shell/program.h"

namespace {

int SetUp(const std::string& dir, const std::string& programDir) {
  if (programDir.empty()) {
    zd::cli::Print(stderr, "ziridavi: der eigene Programmordner ist nicht zu finden\n");
    return 1;
  }
  const zd::cli::SetupResult result = zd::cli::SetUpModules(dir, programDir);
  zd::cli::Print(stdout, result.report);
  if (result.exitCode != 0) zd::cli::Print(stderr, "ziridavi: " + result.error + "\n");
  return result.exitCode;
}

// Brings a song in from a file, in the folder the command line named (or
// the current one), and says what became of it.
int Import(const zd::cli::CommandLine& line) {
  // The song folder as a full path; the file stays named from where the
  // command was given.
  char started[4096];
  if (::getcwd(started, sizeof started) == nullptr) {
    zd::cli::Print(stderr, "ziridavi: das aktuelle Verzeichnis ist nicht zu finden\n");
    return 1;
  }
  std::string why;
  if (!line.directory.empty() && !zd::cli::EnterHomeDirectory(line.directory, &why)) {
    zd::cli::Print(stderr, "ziridavi: " + why + "\n");
    return zd::cli::kExitMisuse;
  }
  char folder[4096];
  const std::string home = ::getcwd(folder, sizeof folder) ? folder : started;
  if (::chdir(started) != 0) {
    zd::cli::Print(stderr, "ziridavi: das aktuelle Verzeichnis ist nicht zu finden\n");
    return 1;
  }
  zd::import::ImportRequest request;
  request.file = line.importFile;
  request.name = line.importName;
  request.text = line.importText;
  request.choice = {line.importPart, line.importStaff, line.importChannel};
  request.tuning = line.importTuning;
  request.speed = line.importSpeed;
  const zd::import::ImportOutcome outcome = zd::import::RunImport(home, request);
  for (const std::string& text : outcome.lines) zd::cli::Print(stdout, text + "\n");
  if (!outcome.error.empty()) zd::cli::Print(stderr, "ziridavi: " + outcome.error + "\n");
  return outcome.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using zd::cli::Action;
  // Before any change of folder: the path the program was started by may
  // be relative to the folder it was started in.
  const std::string programDir = zd::terminal::ProgramDirectory();
  const zd::cli::CommandLine line =
      zd::cli::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.action) {
    case Action::Help:
      zd::cli::Print(stdout, zd::cli::UsageText());
      return 0;
    case Action::Version:
      zd::cli::Print(stdout, zd::cli::VersionText());
      return 0;
    case Action::Misuse:
      zd::cli::Print(stderr, "ziridavi: " + line.error + "\n");
      zd::cli::Print(stderr, zd::cli::UsageText());
      return zd::cli::kExitMisuse;
    case Action::Setup:
      return SetUp(line.directory, programDir);
    case Action::Import:
      return Import(line);
    case Action::Run:
      break;
  }
  std::string why;
  if (!line.directory.empty() && !zd::cli::EnterHomeDirectory(line.directory, &why)) {
    zd::cli::Print(stderr, "ziridavi: " + why + "\n");
    return zd::cli::kExitMisuse;
  }

  zd::terminal::TerminalOptions options;
  options.mouse = zd::cli::WantsMouse(line.mouse, std::getenv("STY"));
  options.programDirectory = programDir;
  auto machine = zd::terminal::TerminalMachine::Open(options, &why);
  if (!machine) {
    zd::cli::Print(stderr, "ziridavi: " + why + "\n");
    return 1;
  }
  // A chain to a module happens inside; the program comes back from it only
  // when the module could not be started.
  const zd::Outcome outcome = zd::RunProgram(machine->platform());
  machine->Restore();
  if (!outcome.errorReport.empty()) zd::cli::Print(stderr, outcome.errorReport);
  return outcome.exitCode;
}
