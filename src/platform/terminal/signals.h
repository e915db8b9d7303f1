// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Signals reach the program only as flags and a byte in a pipe that the
// input wait polls; crash signals reset the terminal on their way out.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>
#include <vector>

namespace zd::terminal {

struct PendingSignals {
  bool resize = false;   // SIGWINCH
  bool suspend = false;  // SIGTSTP
  bool resumed = false;  // SIGCONT
  int endSignal = 0;     // the first signal that asks the program to end, 0 for none
};

class SignalWatcher {
 public:
  // Installs the handlers. Do this before ncurses starts, so that it keeps
  // its own hands off these signals.
  SignalWatcher();
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

  // Readable whenever a signal came in since the last Take().
  int Fd() const { return pipeRead_; }
  PendingSignals Take();
  // True once a signal has asked the program to end (it stays asked).
  static bool EndRequested();
  // From now on an ending that is not done within its grace time (a
  // second) ends the process there, with 128 + the signal's number, after
  // the emergency clean-up (emergency_cleanup.h). For the modules, which
  // save nothing but may sit inside libcups, which never looks at a flag.
  static void EndAfterGrace();

  // What a crash signal leaves behind: these bytes are written to the
  // terminal and its line modes set back to *modes (may be null). The same
  // happens when an ending takes longer than a moment: a terminal that has
  // stopped reading must not keep the program from ending.
  static void SetCrashReset(std::string_view bytes, const termios* modes);

  // Gives every signal its old handler back (before the program is replaced
  // by another), and takes them over again (when that failed).
  void Uninstall();
  void Install();

 private:
  int pipeRead_ = -1;
  bool installed_ = false;
  std::vector<int> signals_;
  std::vector<struct sigaction> old_;
  std::vector<char> altStack_;
};

}  // namespace zd::terminal
