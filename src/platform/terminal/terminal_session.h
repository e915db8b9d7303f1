// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal taken over for the program: ncurses, the modes switched on,
// the signal handlers; given back by one restore routine.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "platform/terminal/display.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/modes.h"
#include "platform/terminal/signals.h"

struct screen;

namespace zd::terminal {

class TerminalSession {
 public:
  // Takes over the terminal on standard input and output; nullptr, with the
  // reason in *why, when that is no terminal or one that cannot show a full
  // screen. mouse: ask the terminal for mouse reports.
  static std::unique_ptr<TerminalSession> Open(bool mouse, std::string* why);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  TerminalScreen& Screen() { return *screen_; }
  SignalWatcher& Signals() { return signals_; }
  bool HasMouse() const { return hasMouse_; }
  bool Utf8() const { return utf8_; }
  // Teaches the decoder the key sequences the terminal's description names.
  void TeachKeys(InputDecoder& decoder) const;

  // Mouse, paste mode and the rest off, cursor on, colours reset, ncurses
  // ended. Safe to call any number of times.
  void Restore();
  // Gives the terminal back to the shell and stops; on SIGCONT takes it
  // over again and repaints everything.
  void Suspend();
  // Sets the terminal up again after a stop or restore, and repaints.
  void Resume();
  // Reads the terminal's size again and repaints.
  void Resized();

 private:
  TerminalSession() = default;
  void SwitchModesOn();
  void ReadSize(int* rows, int* cols) const;

  screen* term_ = nullptr;
  bool active_ = false;
  bool utf8_ = true;
  bool hasMouse_ = false;
  termios original_{};
  bool haveOriginal_ = false;
  SignalWatcher signals_;
  TerminalModes modes_;
  std::unique_ptr<TerminalScreen> screen_;
};

}  // namespace zd::terminal
