// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Signal handlers that only set flags and write to a pipe, and the crash
// handler that writes the terminal's reset bytes before the crash goes on.
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/emergency_cleanup.h"
#include "platform/ending_signals.h"

namespace zd::terminal {
namespace {

// A signal handler can reach nothing but process-wide state, so this is the
// one place the backend keeps any. It holds only plain data: a handler may
// touch it at any time.
struct SignalState {
  int pipeWrite = -1;
  volatile sig_atomic_t resize = 0;
  volatile sig_atomic_t suspend = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t endSignal = 0;
  volatile sig_atomic_t endTaken = 0;
  volatile sig_atomic_t graceRunning = 0;
  volatile sig_atomic_t endAfterGrace = 0;
  char crashReset[512] = {};
  volatile sig_atomic_t crashResetLength = 0;
  termios crashModes = {};
  volatile sig_atomic_t haveCrashModes = 0;
};
SignalState signalState;

// How long an ending may take before the terminal is let go of: the save of
// a song and the restore of the terminal take far less, unless the terminal
// has stopped reading what the program writes.
constexpr unsigned kEndingGraceSeconds = 1;

// The program's own business: the window, job control.
constexpr int kWatched[] = {SIGWINCH, SIGTSTP, SIGCONT};
// The ending signals (ending_signals.h) end the program as on a hang-up,
// with the song saved and the terminal restored; SIGALRM doubles as the
// clock of the ending's grace time. kWriteSignals are ignored here.

void WakeLoop() {
  if (signalState.pipeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(signalState.pipeWrite, &byte, 1);
  }
}

// Writes the reset bytes without waiting for a terminal that does not read
// them, and sets the line modes back.
void ResetTerminalNow() {
  const auto length = static_cast<size_t>(signalState.crashResetLength);
  if (length > 0) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, signalState.crashReset, length);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
  if (signalState.haveCrashModes) tcsetattr(STDIN_FILENO, TCSANOW, &signalState.crashModes);
}

// The ending has run out of time, stuck in a write to the terminal: the
// terminal is reset as far as it takes it, and whatever the program still
// writes goes nowhere, so that it can save and end.
void LetGoOfTerminal() {
  ResetTerminalNow();
  // Standard error too where it is a terminal (the same one, as a rule): the
  // error report after the end would hang there as well. Redirected to a
  // file, it keeps what it is told.
  termios modes{};
  const bool errorIsTerminal = tcgetattr(STDERR_FILENO, &modes) == 0;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    if (errorIsTerminal) dup2(null, STDERR_FILENO);
    close(null);
  }
}

void OnSignal(int sig) {
  const int savedErrno = errno;
  switch (sig) {
    case SIGWINCH:
      signalState.resize = 1;
      break;
    case SIGTSTP:
      signalState.suspend = 1;
      break;
    case SIGCONT:
      signalState.resumed = 1;
      break;
    default:
      break;
  }
  WakeLoop();
  errno = savedErrno;
}

void OnEnding(int sig) {
  const int savedErrno = errno;
  if (signalState.graceRunning) {
    // The grace time is over (or another ending signal came meanwhile).
    if (sig == SIGALRM) {
      LetGoOfTerminal();
      if (signalState.endAfterGrace) {
        // Stuck where the flag is never looked at (inside a library): the
        // process ends here, its helpers and temporaries with it.
        RunEmergencyCleanup();
        _exit(128 + (signalState.endSignal != 0 ? signalState.endSignal : sig));
      }
    }
  } else {
    signalState.graceRunning = 1;
    alarm(kEndingGraceSeconds);
  }
  if (signalState.endSignal == 0) signalState.endSignal = sig;
  WakeLoop();
  errno = savedErrno;
}

void OnCrash(int sig) {
  // Only async-signal-safe calls: write, fcntl, tcsetattr, kill, unlink,
  // rmdir, signal, raise. A helper's whole process group goes too: what it
  // started itself is not reached by the death signal the helper gets; and
  // the temporary folders and files with it.
  RunEmergencyCleanup();
  ResetTerminalNow();
  signal(sig, SIG_DFL);
  // Blocked until this handler returns; then the default action (a core)
  // happens as it would have without us.
  raise(sig);
}

}  // namespace

SignalWatcher::SignalWatcher() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    pipeRead_ = fds[0];
    signalState.pipeWrite = fds[1];
  }
  // Its own stack, so that even a stack overflow gets the terminal back.
  altStack_.resize(64 * 1024);
  stack_t stack{};
  stack.ss_sp = altStack_.data();
  stack.ss_size = altStack_.size();
  sigaltstack(&stack, nullptr);

  for (const int sig : kWatched) signals_.push_back(sig);
  for (const int sig : kEndingSignals) signals_.push_back(sig);
  // The real-time signals end the process too, unless someone handles them.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals_.push_back(sig);
  for (const int sig : kCrashSignals) signals_.push_back(sig);
  for (const int sig : kWriteSignals) signals_.push_back(sig);
  Install();
}

SignalWatcher::~SignalWatcher() {
  Uninstall();
  if (pipeRead_ >= 0) close(pipeRead_);
  if (signalState.pipeWrite >= 0) close(signalState.pipeWrite);
  signalState.pipeWrite = -1;
  stack_t stack{};
  stack.ss_flags = SS_DISABLE;
  sigaltstack(&stack, nullptr);
}

void SignalWatcher::Install() {
  if (installed_) return;
  installed_ = true;
  old_.assign(signals_.size(), {});
  auto isIn = [](int sig, const auto& list) {
    return std::find(std::begin(list), std::end(list), sig) != std::end(list);
  };
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    const int sig = signals_[i];
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (isIn(sig, kWatched)) {
      action.sa_handler = OnSignal;
      action.sa_flags = SA_RESTART;
    } else if (isIn(sig, kCrashSignals)) {
      action.sa_handler = OnCrash;
      action.sa_flags = SA_ONSTACK;
    } else if (isIn(sig, kWriteSignals)) {
      action.sa_handler = SIG_IGN;
    } else {
      action.sa_handler = OnEnding;
      action.sa_flags = SA_RESTART | SA_ONSTACK;
    }
    sigaction(sig, &action, &old_[i]);
  }
}

void SignalWatcher::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  for (std::size_t i = 0; i < signals_.size(); ++i) sigaction(signals_[i], &old_[i], nullptr);
}

PendingSignals SignalWatcher::Take() {
  char buffer[64];
  while (pipeRead_ >= 0 && read(pipeRead_, buffer, sizeof buffer) > 0) {
  }
  // Clear a flag only when it was seen set: a signal coming in between
  // means the same as the one already seen.
  auto take = [](volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
  };
  PendingSignals pending;
  pending.resize = take(signalState.resize);
  pending.suspend = take(signalState.suspend);
  pending.resumed = take(signalState.resumed);
  if (signalState.endSignal != 0 && !signalState.endTaken) {
    signalState.endTaken = 1;
    pending.endSignal = signalState.endSignal;
  }
  return pending;
}

void SignalWatcher::EndAfterGrace() {
  signalState.endAfterGrace = 1;
}

bool SignalWatcher::EndRequested() {
  return signalState.endSignal != 0;
}

void SignalWatcher::SetCrashReset(std::string_view bytes, const termios* modes) {
  // Off first, so that a crash while this changes writes nothing half-made.
  signalState.crashResetLength = 0;
  const std::size_t length = std::min(bytes.size(), sizeof signalState.crashReset);
  // An empty view may carry a null pointer, which memcpy must never get.
  if (length > 0) std::memcpy(signalState.crashReset, bytes.data(), length);
  signalState.haveCrashModes = 0;
  if (modes) {
    signalState.crashModes = *modes;
    signalState.haveCrashModes = 1;
  }
  signalState.crashResetLength = static_cast<sig_atomic_t>(length);
}

}  // namespace zd::terminal
