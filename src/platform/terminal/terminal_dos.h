// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// DOS on Linux: the current directory, the country from the locale, and
// chaining to a module with execv.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace zd::terminal {

// 49 when the first set of LC_ALL, LC_MESSAGES and LANG is German, else 1.
int CountryFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The run-time error number for an errno of starting a program.
int StartError(int error);

class TerminalDos : public Dos {
 public:
  // restore: gives the terminal back before another program takes over;
  // retake: takes it over again when that program could not be started.
  // programDirectory: where the suite lies, found before any change of
  // folder (program_path.h).
  TerminalDos(std::function<void()> restore, std::function<void()> retake,
              std::string programDirectory)
      : restore_(std::move(restore)),
        retake_(std::move(retake)),
        programDirectory_(std::move(programDirectory)) {}
  std::string CurrentDirectory() override;
  std::string ProgramDirectory() override { return programDirectory_; }
  int CountryCode() override;
  // 0 when path is an executable file; 53 missing, 70 not executable or no
  // permission, 75 any other failure.
  int CheckModule(const std::string& path) override;
  // Restores the terminal, then replaces this process by path (no shell,
  // no search of PATH), the lock's descriptor left open across the exec.
  // When that failed, the terminal is taken over again and the result is
  // the error number.
  bool FolderModulesAllowed() override;
  int Chain(const std::string& path, int heldLock) override;

 private:
  std::function<void()> restore_;
  std::function<void()> retake_;
  std::string programDirectory_;
};

}  // namespace zd::terminal
