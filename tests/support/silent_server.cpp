// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A server that takes every connection and never answers: it stands in for
// a print server that has stopped (cupsd under SIGSTOP still completes the
// handshake). Prints the port it listens on (127.0.0.1, chosen by the
// system) and runs until it is told to end; what clients send is read and
// thrown away, so that they are never held up by a full buffer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "support/loopback_listener.h"

int main() {
  const int listener = ListenOnLoopback("silent_server");
  if (listener < 0) return 1;
  std::vector<pollfd> watched{{listener, POLLIN, 0}};
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    for (std::size_t i = watched.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      if (i == 0) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) watched.push_back({client, POLLIN, 0});
        continue;
      }
      char buffer[65536];
      if (::read(watched[i].fd, buffer, sizeof buffer) <= 0) {
        ::close(watched[i].fd);
        watched.erase(watched.begin() + static_cast<long>(i));
      }
    }
  }
}
