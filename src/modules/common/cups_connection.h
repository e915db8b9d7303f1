// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Talking to the CUPS server without hanging on it: a few seconds to
// connect, a few seconds for each whole answer (the server may accept and
// never answer, as a stopped cupsd does, or answer without end), a limit on
// the size of an answer, nothing but IPP taken as one (a redirect ends the
// request), and a way out for the user (Esc) all the while. libcups is
// asked only through this connection: its own helpers open connections of
// their own without any time limit, and its request loop asks again at
// once, for ever, when a server redirects.
#pragma once

#include <cups/cups.h>

#include <exception>
#include <functional>
#include <string>

namespace zd::printer {

inline constexpr int kConnectMs = 3000;
inline constexpr int kAnswerSeconds = 5;
// The most an answer may hold: a printer list of some forty thousand queues
// (only their names are asked for).
inline constexpr long long kAnswerBytesMax = 2LL << 20;

// Asked about ten times a second while the server is waited for; false
// gives up. Exceptions (an ending signal) go through once libcups is out
// of the way.
using KeepGoing = std::function<bool()>;

class CupsConnection {
 public:
  explicit CupsConnection(KeepGoing keepGoing);
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  // Connects to the server libcups is set to (CUPS_SERVER, client.conf).
  bool Open();
  // Sends the request (which it frees), with the file after it when one is
  // named, and returns the server's answer (the caller frees it), or null
  // when there is none in time, it is no IPP (a redirect), larger than
  // kAnswerBytesMax, or reports a failure: Why() then says what happened.
  // The request is sent once, whatever the server answers.
  ipp_t* Ask(ipp_t* request, const std::string& resource, const std::string& file = "");
  // The last failure in German (CP437); the printer named is the subject
  // of a failure that concerns a printer.
  std::string Why(const std::string& printer = "") const;
  // "host" or "host:port", as the messages show it.
  const std::string& Server() const { return server_; }
  // The open connection, for libcups calls that take one (and so keep to
  // its time limits); null before Open.
  http_t* Http() const { return http_; }

 private:
  enum class Trouble { None, NoServer, NoAnswer, Stopped, Lost, Refused, NotIpp, TooLarge, NoFile };
  static int OnWait(http_t* http, void* self);
  int Waited(http_t* http);
  static ssize_t OnRead(void* self, ipp_uchar_t* buffer, size_t bytes);
  ssize_t ReadAnswer(ipp_uchar_t* buffer, size_t bytes);
  bool KeepWaiting();
  ipp_t* Exchange(ipp_t* request, const std::string& resource, const std::string& file);
  http_status_t SendFile(int fd);
  ipp_t* ReadIpp();
  bool TakeStatus(http_status_t status);
  void Fail(Trouble trouble);
  void CloseSpent();

  KeepGoing keepGoing_;
  std::string server_;
  http_t* http_ = nullptr;
  bool opened_ = false;
  Trouble trouble_ = Trouble::None;
  ipp_status_t refusal_ = IPP_STATUS_OK;
  http_status_t httpStatus_ = HTTP_STATUS_OK;
  // While a request goes out: the server's last sign of life and when it
  // was seen. Once it has gone: when the answer began to be awaited, and
  // how much of it has come.
  time_t activity_ = 0;
  double quietSince_ = 0;
  double answerSince_ = 0;
  long long answerBytes_ = 0;
  // When the user, the signals and the limits were last asked: between the
  // pieces of a file or an answer at most ten times a second.
  double askedAt_ = 0;
  bool givenUp_ = false;
  bool timedOut_ = false;
  bool tooLarge_ = false;
  std::exception_ptr pending_;
};

}  // namespace zd::printer
