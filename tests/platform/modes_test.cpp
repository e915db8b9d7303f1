// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The registry of terminal modes: every mode switched on is undone, the
// last first, and undoing twice writes nothing the second time.
#include "platform/terminal/modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace zd::terminal {
namespace {

// Catches what is written to standard output while it lives.
class StdoutCapture {
 public:
  StdoutCapture() {
    fflush(stdout);
    if (pipe(fds_) != 0) return;
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    saved_ = dup(STDOUT_FILENO);
    dup2(fds_[1], STDOUT_FILENO);
  }
  ~StdoutCapture() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(fds_[0]);
    close(fds_[1]);
  }
  std::string Take() {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(TerminalModes, UndoesInReverseOrderOnce) {
  StdoutCapture capture;
  TerminalModes modes;
  modes.Enable("<paste>", "</paste>");
  modes.Enable("<mouse>", "</mouse>");
  EXPECT_EQ(capture.Take(), "<paste><mouse>");
  EXPECT_EQ(modes.UndoBytes(), "</mouse></paste>");
  modes.DisableAll();
  modes.DisableAll();
  EXPECT_EQ(capture.Take(), "</mouse></paste>");
  EXPECT_FALSE(modes.Active());
  modes.EnableAll();
  EXPECT_EQ(capture.Take(), "<paste><mouse>");
  EXPECT_TRUE(modes.Active());
}

}  // namespace
}  // namespace zd::terminal
