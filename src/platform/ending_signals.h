// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The signals that end the suite's programs, in one list for the screen's
// handlers (platform/terminal/signals.cpp) and the command line's
// (modules/common/command_exports.cpp).
#pragma once

#include <signal.h>

namespace zd {

// Every signal whose default action ends the process and that can come
// from outside at any moment: the program ends as on a hang-up, saving what
// it must, with exit status 128 + the signal. (The screen also takes the
// real-time signals so.)
inline constexpr int kEndingSignals[] = {SIGHUP,  SIGTERM,   SIGINT,    SIGQUIT, SIGUSR1,
                                         SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGPWR,
                                         SIGXCPU, SIGSTKFLT, SIGIO};
// Faults of the program itself: only async-signal-safe clean-up, then the
// default action (a core) goes on.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// A reader gone (SIGPIPE) and a file-size limit (SIGXFSZ). On the screen
// they are ignored: a dead terminal shows as EIO, a limit as a short write,
// which the file code reports as a full disk and undoes. An export on the
// command line ends on them as on an ending signal.
inline constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

}  // namespace zd
