// Signal handlers that only set flags and write to a pipe, and the crash
// handler that writes the terminal's reset bytes before the crash goes on.
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  volatile sig_atomic_t hangUp = 0;
  char crashReset[512] = {};
  volatile sig_atomic_t crashResetLength = 0;
  termios crashModes = {};
  volatile sig_atomic_t haveCrashModes = 0;
};
SignalState signalState;

constexpr int kWatched[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGHUP, SIGTERM, SIGINT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kIgnored[] = {SIGPIPE};  // a dead terminal shows as EIO, not as a kill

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
      signalState.hangUp = 1;
      break;
  }
  if (signalState.pipeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(signalState.pipeWrite, &byte, 1);
  }
  errno = savedErrno;
}

void OnCrash(int sig) {
  // Only async-signal-safe calls: write, tcsetattr, signal, raise.
  const auto length = static_cast<size_t>(signalState.crashResetLength);
  if (length > 0) {
    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, signalState.crashReset, length);
  }
  if (signalState.haveCrashModes) tcsetattr(STDIN_FILENO, TCSANOW, &signalState.crashModes);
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

  auto install = [this](int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    sigaction(sig, &action, &old);
    old_.push_back(old);
  };
  for (const int sig : kWatched) install(sig, OnSignal, SA_RESTART);
  for (const int sig : kCrashes) install(sig, OnCrash, SA_ONSTACK);
  for (const int sig : kIgnored) install(sig, SIG_IGN, 0);
  installed_ = true;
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

void SignalWatcher::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  std::size_t i = 0;
  for (const int sig : kWatched) sigaction(sig, &old_[i++], nullptr);
  for (const int sig : kCrashes) sigaction(sig, &old_[i++], nullptr);
  for (const int sig : kIgnored) sigaction(sig, &old_[i++], nullptr);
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
  pending.hangUp = take(signalState.hangUp);
  return pending;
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
