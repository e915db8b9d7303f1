// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "rueck.dat", the record the main program leaves for the printer module:
// which program to start again afterwards and the title to show.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "modules/common/module.h"

namespace zd::printer {

struct ReturnTarget {
  std::string programPath;  // the program to start when the user leaves
  std::string titlePrefix;  // CP437, trailing blanks removed
  std::string titleName;
};

// The path of the suite's program `name` when it is there and can be run,
// else "" (the module's main looks next to its own executable).
using ProgramFinder = std::function<std::string(const std::string& name)>;

// Reads "rueck.dat" without writing it. Only a program of this suite is
// taken for the way back: the record names it by its eight-letter name
// (kSuitePrograms in store/module_names.h: "ziridavi", or a module's file
// stem such as "kordela3"), and `find` finds its program ("ziridavi-grafik")
// beside this one; "zivuvevu", this module itself, leads to "ziridavi". Returns
// the problem for the message box when the file is missing, not one whole
// record, or names anything else; `target` is then left alone.
std::optional<modules::Problem> ReadReturnFile(const std::string& homeDirectory,
                                               const ProgramFinder& find, ReturnTarget& target);

}  // namespace zd::printer
