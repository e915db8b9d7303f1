// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// fork and exec with a pipe for the output; the child gets its own process
// group so that stopping it stops what it started too, and dies with the
// module however the module ends.
#include "modules/score/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/child_groups.h"

namespace zd::score {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Stop();
  if (pipe_ >= 0) ::close(pipe_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& folder,
                         std::string* why) {
  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a child of a threaded program.
  std::vector<std::string> argv = args;
  std::vector<std::string> envp = environment;
  std::vector<char*> argPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(envp);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    *why = std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    if (devNull >= 0) ::close(devNull);
    return false;
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    // Killed when the module ends, even by SIGKILL; a module that ended
    // before this line is seen by the check after it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (devNull >= 0) ::dup2(devNull, 0);
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::execve(program.c_str(), argPointers.data(), envPointers.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  RememberChildGroup(pid);
  ::close(fds[1]);
  if (devNull >= 0) ::close(devNull);
  pid_ = pid;
  pipe_ = fds[0];
  return true;
}

void ChildProcess::Reap(bool block) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ForgetChildGroup(pid_);
    pid_ = -1;
  }
}

bool ChildProcess::Wait(std::chrono::milliseconds slice) {
  if (pid_ < 0) return true;
  if (pipe_ >= 0) {
    pollfd p{pipe_, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(slice.count()));
    if (n > 0) {
      char buffer[4096];
      const ssize_t got = ::read(pipe_, buffer, sizeof buffer);
      if (got > 0) {
        output_.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // The child closed its output: it has ended or is about to.
        ::close(pipe_);
        pipe_ = -1;
      }
    }
    Reap(false);
  } else {
    ::usleep(static_cast<useconds_t>(std::min<long long>(slice.count(), 50) * 1000));
    Reap(false);
  }
  return pid_ < 0;
}

void ChildProcess::Stop() {
  if (pid_ < 0) return;
  ::kill(-pid_, SIGKILL);
  Reap(true);
}

}  // namespace zd::score
