// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the command line, starts the program on the real terminal and ends
// with its exit code, or hands over to a chained module.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/locale_text.h"
#include "cli/module_setup.h"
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
