// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program run as a child process: a fixed argument vector and
// environment, no shell, in a given folder, its output captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zd::score {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running is stopped.
  ~ChildProcess();

  // Starts `program` (a full path) with `args` (args[0] its name) and only
  // `environment`, in `folder`, standard input from /dev/null, standard
  // output and error into one captured text. False with `why` when it could
  // not be started.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment, const std::string& folder,
             std::string* why);
  // Collects output for at most `slice`; true once the child has ended.
  bool Wait(std::chrono::milliseconds slice);
  // Ends the child and everything it started, and waits for it.
  void Stop();
  // The exit code, or 128 + the signal that ended it.
  int ExitStatus() const { return status_; }
  const std::string& Output() const { return output_; }

 private:
  void Reap(bool block);
  pid_t pid_ = -1;
  int pipe_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace zd::score
