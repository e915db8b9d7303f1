// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A module's command line: --help, --version, and the exports it makes
// without a terminal, safe against every signal that would end it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zd::modules {

// One export of the current song of the folder homeDirectory: option and
// file as given; returns 0, or 1 with one line (UTF-8) in *message. `keepGoing` turns false once a
// signal has asked the program to end: the export then stops before anything replaces its file.
using CommandExport = std::function<int(const std::string& homeDirectory, const std::string& option,
                                        const std::string& file, std::string* message,
                                        const std::function<bool()>& keepGoing)>;

// What the module's command line asks for, `args` without the program's
// name. -h / --help print `usage` and -V / --version the version line, exit
// 0. Anything else goes to `run` with the current directory as the song
// folder (an option and a file: two arguments; else both empty), without a
// terminal; without `run` it is a wrong call (exit 1). A
// message goes to standard error as "program: message".
//
// While the export runs, each signal that would end the program (SIGINT,
// SIGTERM, SIGHUP, SIGXFSZ of a file size limit, ...) is held back until
// the export has stopped and left nothing behind; then one line says so
// and the exit status is 128 + the signal. A second signal ends it at once
// (its file removed); a crash removes the file before the process dies.
int RunCommandLine(const std::string& program, const std::string& usage,
                   const std::vector<std::string>& args, const CommandExport& run);

}  // namespace zd::modules
