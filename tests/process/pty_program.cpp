// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the program in a pseudo-terminal.
#include "process/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zd::testing {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Forks with the child on a new terminal of 25 x 80, while the parent keeps the master side and
// returns without waiting for the exec. The child must not return into the test, so a failed chdir
// ends it with 126 and a failed exec with 127, both visible in Status().
PtyProgram::PtyProgram(const std::string& home, std::function<void()> setup) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (chdir(home.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL would override LANG, so an inherited value must go.
    unsetenv("LC_ALL");
    setenv("HOME", home.c_str(), 1);
    if (setup) setup();
    const char* program = ZIRIDAVI_PROGRAM;
    char* const args[] = {const_cast<char*>(program), nullptr};
    execv(program, args);
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  // A child already reaped is left alone, since its process number may belong to another process
  // by now.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::ReadAvailable(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
}

bool PtyProgram::ReadUntilQuiet(milliseconds quiet, milliseconds limit) {
  const auto start = Clock::now();
  std::size_t seen = output_.size();
  auto lastChange = Clock::now();
  while (Clock::now() - start < limit) {
    ReadAvailable(20);
    if (output_.size() != seen) {
      seen = output_.size();
      lastChange = Clock::now();
    } else if (Clock::now() - lastChange >= quiet) {
      return true;
    }
    // With WNOHANG the call gives 0 while the child runs. Noting the end in ended_ keeps every
    // later call from waiting for it again.
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    if (ended_) {
      // Takes what the program wrote just before it ended, without waiting for more.
      ReadAvailable(0);
      return true;
    }
  }
  return false;
}

void PtyProgram::Send(const std::string& bytes) {
  [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
  ReadUntilQuiet(milliseconds(150));
}

bool PtyProgram::WaitForEnd(milliseconds limit, bool read) {
  const auto start = Clock::now();
  while (!ended_) {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      break;
    }
    // Checked after waitpid, so a program that has already ended counts as ended even with a limit
    // of 0.
    if (Clock::now() - start >= limit) return false;
    if (read) {
      ReadAvailable(20);
    } else {
      std::this_thread::sleep_for(milliseconds(20));
    }
  }
  if (read) {
    // Output can still sit in the terminal after the exit, and one read takes at most 65536 bytes.
    for (int i = 0; i < 5; ++i) ReadAvailable(10);
  }
  return true;
}

unsigned PtyProgram::LocalModes() const {
  termios modes{};
  // On Linux the master reports the same line settings that the program sets on its side, so they
  // can be read after it has ended.
  tcgetattr(master_, &modes);
  return modes.c_lflag;
}

TempHome::TempHome() {
  // mkdtemp replaces the six X in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "zd-process.XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempHome::~TempHome() {
  std::filesystem::remove_all(path_);
}

void TempHome::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

std::string TempHome::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zd::testing
