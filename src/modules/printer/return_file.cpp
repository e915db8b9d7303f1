// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading "rueck.dat" and checking the program it names.
#include "modules/printer/return_file.h"

#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/data_files.h"
#include "store/module_names.h"
#include "store/record_files.h"

namespace zd::printer {
namespace {

// Only the suite's own programs, by their fixed names: the folder they lie
// in may hold any other program (/usr/bin holds them all). "" for any
// other name.
std::string SuiteProgramNamed(const std::string& name) {
  for (const SuiteProgram& suite : kSuitePrograms) {
    if (name == suite.stem) return suite.program;
  }
  return {};
}

const char* const kBack = "zurück zum Hauptprogramm ziridavi";

}  // namespace

std::optional<modules::Problem> ReadReturnFile(const std::string& homeDirectory,
                                               const ProgramFinder& find, ReturnTarget& target) {
  ReturnRecord record;
  try {
    RecordFile file = OpenReturnFile(homeDirectory, kReturnFile.base, Access::ReadOnly);
    if (!file.Exists())
      return modules::Problem{"Die Datei " + kReturnFile.FileName() + " fehlt,", Cp437(kBack)};
    if (file.Count() != 1 || file.Size() != ReturnRecord::kLength) {
      return modules::Problem{"Die Datei " + kReturnFile.FileName() + " ist beschädigt,"_cp,
                              Cp437(kBack)};
    }
    record = ReturnRecord::Decode(file.Read(1));
    file.Close();
  } catch (const RunTimeError& error) {
    return modules::Problem{
        kReturnFile.FileName() + " ist nicht lesbar, Fehlercode :" + NumberText(error.number),
        Cp437(kBack)};
  }
  const std::string name = std::string(FieldText(record.returnProgram));
  std::string program = SuiteProgramNamed(name);
  // This module itself would start again and again, Esc and F8 alike: its
  // own way back is the main program's.
  if (program == kPrinterProgramName) program = kMainProgramName;
  const std::string path = program.empty() ? "" : find(program);
  if (path.empty()) {
    return modules::Problem{"Unbekanntes Programm in rueck.dat : '" + name + "',", Cp437(kBack)};
  }
  target = {path, std::string(FieldText(record.titlePrefix)),
            std::string(FieldText(record.titleName))};
  return std::nullopt;
}

}  // namespace zd::printer
