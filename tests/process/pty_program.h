// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program in a pseudo-terminal of 80 x 25, for what only a real
// process shows: signals, the terminal's state and bytes, resource limits.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace zd::testing {

class PtyProgram {
 public:
  // Starts the program in home (its current directory); before the program
  // runs, the child calls setup (to set resource limits, say).
  explicit PtyProgram(const std::string& home, std::function<void()> setup = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }
  // Everything the terminal received so far.
  const std::string& Output() const { return output_; }
  // Reads what comes until the output has been quiet for quiet (or the
  // program has ended); false when limit passed first.
  bool ReadUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                      std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Types bytes as the terminal would send them, and reads the answer.
  void Send(const std::string& bytes);
  // Waits for the program to end, reading its output meanwhile (unless
  // read is false: a terminal that has stopped reading). True when it
  // ended within limit; the wait status is in Status().
  bool WaitForEnd(std::chrono::milliseconds limit, bool read = true);
  int Status() const { return status_; }
  // The line modes of the terminal now.
  unsigned LocalModes() const;

 private:
  void ReadAvailable(int timeoutMs);
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::string output_;
};

// An empty home directory, removed with everything in it afterwards.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace zd::testing
