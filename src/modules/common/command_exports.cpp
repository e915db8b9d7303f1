// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of the companion modules, and its signals.
#include "modules/common/command_exports.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

#include "cli/command_line.h"
#include "cli/locale_text.h"
#include "store/record_files.h"

namespace zd::modules {
namespace {

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

volatile sig_atomic_t pendingSignal = 0;
char programName[64] = {};

// A line on standard error from inside a signal handler: only write(2).
void SayAtOnce(const char* text, int signal) {
  char line[160];
  std::size_t n = 0;
  auto add = [&](const char* s) {
    while (*s != '\0' && n < sizeof line - 1) line[n++] = *s++;
  };
  add(programName);
  add(": ");
  add(text);
  char digits[8];
  int d = 0;
  for (int v = signal; v > 0 && d < 8; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  while (d > 0 && n < sizeof line - 1) line[n++] = digits[--d];
  add(", nichts geschrieben\n");
  if (::write(STDERR_FILENO, line, n) < 0) {
    // Nowhere left to say it.
  }
}

void OnEndingSignal(int signal) {
  if (pendingSignal == 0) {
    pendingSignal = signal;
    return;
  }
  // Asked again: the export has not stopped by itself, so it ends now.
  RemoveWholeFileTemporaries();
  SayAtOnce("beendet durch Signal ", signal);
  ::_exit(128 + signal);
}

void OnCrash(int signal) {
  RemoveWholeFileTemporaries();
  SayAtOnce("abgestuerzt mit Signal ", signal);
  // SA_RESETHAND gave the signal its own action back: it ends the process.
  ::raise(signal);
}

// Holds the signals while an export runs; gives the old handlers back.
class EndingSignals {
 public:
  EndingSignals() {
    for (const int s : kEndingSignals) Take(s, OnEndingSignal, 0);
    for (const int s : kCrashSignals) Take(s, OnCrash, SA_RESETHAND | SA_NODEFER);
  }
  ~EndingSignals() {
    for (std::size_t i = 0; i < signals_.size(); ++i) ::sigaction(signals_[i], &old_[i], nullptr);
  }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  void Take(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No SA_RESTART: a wait (for LilyPond) comes back to look at the flag.
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    struct sigaction old {};
    if (::sigaction(signal, &action, &old) != 0) return;
    signals_.push_back(signal);
    old_.push_back(old);
  }
  std::vector<int> signals_;
  std::vector<struct sigaction> old_;
};

std::string SignalName(int signal) {
  const char* name = ::sigabbrev_np(signal);
  return std::to_string(signal) + (name ? std::string(" (SIG") + name + ")" : "");
}

}  // namespace

int RunCommandLine(const std::string& program, const std::string& usage,
                   const std::vector<std::string>& args, const CommandExport& run) {
  const std::string first = args.empty() ? "" : args[0];
  if (first == "-h" || first == "--help") {
    cli::Print(stdout, usage);
    return 0;
  }
  if (first == "-V" || first == "--version") {
    cli::Print(stdout, cli::VersionText(program));
    return 0;
  }
  if (!run) {
    cli::Print(stderr, program + ": unbekannte Option: " + first + " (" + program +
                           " --help zeigt die Aufrufe)\n");
    return 1;
  }
  ::strncpy(programName, program.c_str(), sizeof programName - 1);
  const std::string option = args.size() == 2 ? args[0] : "";
  const std::string file = args.size() == 2 ? args[1] : "";
  int code = 1;
  std::string message;
  {
    EndingSignals held;
    // No terminal: the song of the current folder is read from its files.
    char folder[4096];
    const std::string home = ::getcwd(folder, sizeof folder) ? folder : ".";
    code = run(home, option, file, &message, [] { return pendingSignal == 0; });
    if (pendingSignal != 0) {
      // The export stopped (or had just finished) before the signal was
      // looked at; what happened to the file is said as it is.
      const int signal = pendingSignal;
      std::string line = "beendet durch Signal " + SignalName(signal);
      if (!file.empty())
        line += ", " + file + (code == 0 ? " ist geschrieben" : " nicht geschrieben");
      cli::Print(stderr, program + ": " + line + "\n");
      return 128 + signal;
    }
  }
  if (!message.empty()) cli::Print(stderr, program + ": " + message + "\n");
  return code;
}

}  // namespace zd::modules
