// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the running program lies, so that it finds the programs that came
// with it next to itself, as built or as installed, never through PATH and
// never in the folder it was started in.
#pragma once

#include <string>

namespace zd::terminal {

// The folder of the running executable, links resolved: from the link the
// kernel keeps in /proc; where /proc is missing, from the path the program
// was started by (the auxiliary vector's AT_EXECFN; when relative, it is
// relative to the folder the program was started in, so ask before any
// change of folder) or from argv[0] when that is an absolute path. "" when
// none of them names the program: the caller must not guess.
std::string ProgramDirectory();

// The same from the three clues: the link to read, the path the program
// was started by and argv[0], each may be null.
std::string ProgramDirectoryFrom(const char* selfLink, const char* startPath, const char* argv0);

}  // namespace zd::terminal
