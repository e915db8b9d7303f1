// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A print server that answers, but not as a print server should: it stands
// in for a misconfigured proxy or a hostile host on the CUPS port. Prints
// the port it listens on (127.0.0.1, chosen by the system) and serves one
// client at a time until it is told to end. How it answers every request:
//
//   hostile_server redirect CODE  CODE (301, 302, 307 ...) with
//                                 Content-Length: 0, connection kept open
//   hostile_server endless        a valid IPP answer that claims a huge
//                                 length and then sends printer after
//                                 printer (it stops after 200 MB)
//   hostile_server job ID         status OK with job-id ID
//   hostile_server job none       status OK without any job-id
//   hostile_server job text       status OK with a job-id that is text
//
// After 1000 requests it stops serving, so that a client that asks again
// and again ends at last. With a file named after the mode and its argument
// it writes the number of requests it has answered into that file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "support/loopback_listener.h"

namespace {

constexpr int kMostRequests = 1000;
constexpr long long kEndlessBytes = 200LL << 20;

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One IPP attribute: value tag, name, value.
std::string Attribute(uint8_t tag, const std::string& name, const std::string& value) {
  std::string out(1, static_cast<char>(tag));
  out += static_cast<char>(name.size() >> 8);
  out += static_cast<char>(name.size() & 0xFF);
  out += name;
  out += static_cast<char>(value.size() >> 8);
  out += static_cast<char>(value.size() & 0xFF);
  out += value;
  return out;
}

std::string Integer(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// Version 2.0, status OK, request 1 and the operation attributes.
std::string AnswerHead() {
  std::string out("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
  out += Attribute(0x47, "attributes-charset", "utf-8");
  out += Attribute(0x48, "attributes-natural-language", "de");
  return out;
}

std::string HttpOk(long long length) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
         std::to_string(length) + "\r\n\r\n";
}

// Reads one request's header; false when the client has gone.
bool ReadHeader(int fd, std::string& pending, std::string& header) {
  for (;;) {
    const std::size_t end = pending.find("\r\n\r\n");
    if (end != std::string::npos) {
      header = pending.substr(0, end + 4);
      pending.erase(0, end + 4);
      return true;
    }
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

long long ContentLength(const std::string& header) {
  for (const char* name : {"Content-Length:", "content-length:", "CONTENT-LENGTH:"}) {
    const std::size_t at = header.find(name);
    if (at != std::string::npos) return std::atoll(header.c_str() + at + std::strlen(name));
  }
  return 0;
}

// Reads and throws away the request's body.
bool SkipBody(int fd, std::string& pending, long long length) {
  while (static_cast<long long>(pending.size()) < length) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<long long>(pending.size()) < length && pending.size() > (1u << 20)) {
      length -= static_cast<long long>(pending.size());
      pending.clear();
    }
  }
  pending.erase(0, static_cast<std::size_t>(length));
  return true;
}

struct Mode {
  std::string name;
  std::string argument;
};

bool SendEndless(int fd) {
  std::string head = AnswerHead();
  if (!SendAll(fd, HttpOk(1LL << 40) + head)) return false;
  long long sent = 0;
  for (long long n = 0; sent < kEndlessBytes; ++n) {
    std::string piece;
    for (int i = 0; i < 1000; ++i, ++n) {
      piece += '\x04';
      piece += Attribute(0x42, "printer-name", "warteschlange-" + std::to_string(n));
    }
    if (!SendAll(fd, piece)) return false;
    sent += static_cast<long long>(piece.size());
  }
  return false;  // the connection ends with the stream
}

std::string JobAnswer(const std::string& id) {
  std::string body = AnswerHead();
  body += '\x02';
  if (id == "text") {
    body += Attribute(0x41, "job-id", "17");
  } else if (id != "none") {
    body += Attribute(0x21, "job-id", Integer(static_cast<int32_t>(std::atoll(id.c_str()))));
  }
  body += Attribute(0x23, "job-state", Integer(3));
  body += '\x03';
  return HttpOk(static_cast<long long>(body.size())) + body;
}

// Serves one request of a client; false once the client has gone.
// `counted` is called when the request is in, before it is answered, so
// that the count is there by the time the client has the answer.
bool Serve(int fd, const Mode& mode, std::string& pending, const std::function<void()>& counted) {
  std::string header;
  if (!ReadHeader(fd, pending, header)) return false;
  counted();
  const long long length = ContentLength(header);
  if (mode.name == "redirect") {
    const std::string answer = "HTTP/1.1 " + mode.argument +
                               " Found\r\nLocation: http://127.0.0.1/elsewhere\r\n"
                               "Content-Length: 0\r\n\r\n";
    return SendAll(fd, answer) && SkipBody(fd, pending, length);
  }
  if (header.find("100-continue") != std::string::npos &&
      !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
    return false;
  }
  if (!SkipBody(fd, pending, length)) return false;
  if (mode.name == "endless") return SendEndless(fd);
  return SendAll(fd, JobAnswer(mode.argument));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hostile_server redirect CODE [count-file] | endless | job ID\n");
    return 2;
  }
  const Mode mode{argv[1], argc > 2 ? argv[2] : ""};
  const char* countFile = argc > 3 ? argv[3] : nullptr;
  const int listener = ListenOnLoopback("hostile_server");
  if (listener < 0) return 1;
  int requests = 0;
  while (requests < kMostRequests) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string pending;
    const auto counted = [&] {
      ++requests;
      if (countFile != nullptr) std::ofstream(countFile) << requests << "\n";
    };
    while (requests < kMostRequests && Serve(client, mode, pending, counted)) {
    }
    ::close(client);
  }
  ::close(listener);
  // Gone for good: whoever still asks finds nobody there.
  for (;;) ::pause();
}
