// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One http connection with libcups's time-out hook: the hook is called
// after every tenth of a second without an answer, and ends the wait when
// the user gives up or the server has been quiet for too long.
#include "modules/common/cups_connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/cp437.h"

namespace zd::printer {
namespace {

constexpr double kHookSeconds = 0.1;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// libcups would ask for a password on the terminal the screen is drawn on.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

}  // namespace

CupsConnection::CupsConnection(KeepGoing keepGoing) : keepGoing_(std::move(keepGoing)) {
  server_ = cupsServer();
  if (!server_.empty() && server_[0] != '/' && server_.find(':') == std::string::npos &&
      ippPort() != 631) {
    server_ += ":" + std::to_string(ippPort());
  }
}

CupsConnection::~CupsConnection() {
  if (http_ != nullptr) httpClose(http_);
}

bool CupsConnection::Open() {
  cupsSetPasswordCB2(NoPassword, nullptr);
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                       nullptr);
  if (http_ == nullptr) {
    trouble_ = Trouble::NoServer;
    return false;
  }
  httpSetTimeout(http_, kHookSeconds, OnWait, this);
  opened_ = true;
  return true;
}

int CupsConnection::OnWait(http_t* http, void* self) {
  return static_cast<CupsConnection*>(self)->Waited(http);
}

// 1 waits on, 0 gives up.
int CupsConnection::Waited(http_t*) {
  askedAt_ = Now();
  return KeepWaiting() ? 1 : 0;
}

// Whether the user, an ending signal and the time limits let the request
// go on. Once given up, every further wait of the same request is given up
// at once. Going out, a request may take as long as the server keeps
// taking it; its answer has kAnswerSeconds in all.
bool CupsConnection::KeepWaiting() {
  if (givenUp_) return false;
  try {
    if (!keepGoing_()) {
      givenUp_ = true;
      return false;
    }
  } catch (...) {
    // Not through libcups's C frames: kept until Ask returns.
    pending_ = std::current_exception();
    givenUp_ = true;
    return false;
  }
  const double now = Now();
  const time_t activity = httpGetActivity(http_);
  if (activity != activity_) {
    activity_ = activity;
    quietSince_ = now;
  }
  if (now - (answerSince_ > 0 ? answerSince_ : quietSince_) >= kAnswerSeconds) {
    givenUp_ = true;
    timedOut_ = true;
    return false;
  }
  return true;
}

ssize_t CupsConnection::OnRead(void* self, ipp_uchar_t* buffer, size_t bytes) {
  return static_cast<CupsConnection*>(self)->ReadAnswer(buffer, bytes);
}

// The answer's bytes as the IPP reader asks for them, all of them or none:
// an answer that keeps coming is looked at between its pieces, where
// libcups would never call the wait hook.
ssize_t CupsConnection::ReadAnswer(ipp_uchar_t* buffer, size_t bytes) {
  char* into = reinterpret_cast<char*>(buffer);
  size_t done = 0;
  while (done < bytes) {
    if (answerBytes_ + static_cast<long long>(bytes - done) > kAnswerBytesMax) {
      tooLarge_ = true;
      return -1;
    }
    if (Now() - askedAt_ >= kHookSeconds) {
      askedAt_ = Now();
      if (!KeepWaiting()) return -1;
    }
    const ssize_t n = httpRead2(http_, into + done, bytes - done);
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
    answerBytes_ += n;
  }
  return static_cast<ssize_t>(done);
}

void CupsConnection::Fail(Trouble trouble) {
  trouble_ = givenUp_ ? (timedOut_ ? Trouble::NoAnswer : Trouble::Stopped) : trouble;
}

// A connection whose request failed is in no known state: the next request
// gets a new one.
void CupsConnection::CloseSpent() {
  if (http_ != nullptr) httpClose(http_);
  http_ = nullptr;
}

http_status_t CupsConnection::SendFile(int fd) {
  char buffer[32768];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? HTTP_STATUS_CONTINUE : HTTP_STATUS_ERROR;
    const http_status_t status = cupsWriteRequestData(http_, buffer, static_cast<size_t>(n));
    if (status != HTTP_STATUS_CONTINUE) return status;
    if (Now() - askedAt_ >= kHookSeconds) {
      askedAt_ = Now();
      if (!KeepWaiting()) return HTTP_STATUS_ERROR;
    }
  }
}

ipp_t* CupsConnection::ReadIpp() {
  ipp_t* answer = ippNew();
  ipp_state_t state;
  do {
    state = ippReadIO(this, OnRead, 1, nullptr, answer);
  } while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR);
  if (state == IPP_STATE_ERROR) {
    ippDelete(answer);
    Fail(tooLarge_ ? Trouble::TooLarge : Trouble::Lost);
    return nullptr;
  }
  return answer;
}

// Whether the HTTP status lets an IPP answer follow; otherwise the trouble
// it stands for is noted.
bool CupsConnection::TakeStatus(http_status_t status) {
  switch (status) {
    case HTTP_STATUS_OK:
      return true;
    case HTTP_STATUS_ERROR:
    case HTTP_STATUS_SERVICE_UNAVAILABLE:
      Fail(Trouble::Lost);
      return false;
    case HTTP_STATUS_NOT_FOUND:
      refusal_ = IPP_STATUS_ERROR_NOT_FOUND;
      Fail(Trouble::Refused);
      return false;
    case HTTP_STATUS_UNAUTHORIZED:
    case HTTP_STATUS_FORBIDDEN:
    case HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED:
      refusal_ = IPP_STATUS_ERROR_FORBIDDEN;
      Fail(Trouble::Refused);
      return false;
    default:
      // A redirect and whatever else: libcups would ask again at once.
      Fail(Trouble::NotIpp);
      return false;
  }
}

// One request and its answer, done step by step rather than by
// cupsDoRequest: the HTTP status is looked at once, and anything but an
// IPP answer ends the request.
ipp_t* CupsConnection::Exchange(ipp_t* request, const std::string& resource,
                                const std::string& file) {
  int fd = -1;
  size_t length = ippLength(request);
  if (!file.empty()) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) ::close(fd);
      Fail(Trouble::NoFile);
      return nullptr;
    }
    length += static_cast<size_t>(st.st_size);
  }
  http_status_t status = cupsSendRequest(http_, request, resource.c_str(), length);
  if (status == HTTP_STATUS_CONTINUE && fd >= 0) status = SendFile(fd);
  if (fd >= 0) ::close(fd);
  if (!givenUp_) {
    answerSince_ = Now();
    while (status == HTTP_STATUS_CONTINUE && KeepWaiting()) status = httpUpdate(http_);
  }
  httpStatus_ = status;
  if (givenUp_) {
    Fail(Trouble::NoAnswer);
    return nullptr;
  }
  if (!TakeStatus(status)) return nullptr;
  const std::string type = httpGetField(http_, HTTP_FIELD_CONTENT_TYPE);
  if (type.rfind("application/ipp", 0) != 0) {
    Fail(Trouble::NotIpp);
    return nullptr;
  }
  return ReadIpp();
}

ipp_t* CupsConnection::Ask(ipp_t* request, const std::string& resource, const std::string& file) {
  // A connection given up on is opened anew for the next request.
  if (http_ == nullptr && (!opened_ || !Open())) {
    ippDelete(request);
    return nullptr;
  }
  givenUp_ = false;
  timedOut_ = false;
  tooLarge_ = false;
  activity_ = httpGetActivity(http_);
  quietSince_ = askedAt_ = Now();
  answerSince_ = 0;
  answerBytes_ = 0;
  ipp_t* answer = Exchange(request, resource, file);
  ippDelete(request);
  if (pending_) {
    ippDelete(answer);
    CloseSpent();
    std::rethrow_exception(std::exchange(pending_, nullptr));
  }
  if (answer == nullptr) {
    CloseSpent();
    return nullptr;
  }
  // What follows the answer (nothing, from a print server) is not waited for.
  if (httpGetRemaining(http_) > 0) CloseSpent();
  const ipp_status_t status = ippGetStatusCode(answer);
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    trouble_ = Trouble::Refused;
    refusal_ = status;
    ippDelete(answer);
    return nullptr;
  }
  trouble_ = Trouble::None;
  return answer;
}

std::string CupsConnection::Why(const std::string& printer) const {
  const std::string subject = printer.empty() ? "Der Drucker" : "Der Drucker " + printer;
  switch (trouble_) {
    case Trouble::None:
      return "";
    case Trouble::NoServer:
      return Cp437("Kein CUPS-Server erreichbar (" + server_ + ")");
    case Trouble::NoAnswer:
      return Cp437("Der Druckserver (" + server_ + ") antwortet nicht");
    case Trouble::Stopped:
      return Cp437("Abgebrochen, bevor der Druckserver antwortete");
    case Trouble::Lost:
      return Cp437("Die Verbindung zum Druckserver (" + server_ + ") brach ab");
    case Trouble::NotIpp:
      return Cp437("Keine IPP-Antwort von " + server_ + " (HTTP " +
                   std::to_string(static_cast<int>(httpStatus_)) + ")");
    case Trouble::TooLarge:
      return Cp437("Antwort des Druckservers über " + std::to_string(kAnswerBytesMax >> 20) +
                   " MB, abgebrochen");
    case Trouble::NoFile:
      return Cp437("Die PDF-Datei ist nicht lesbar");
    case Trouble::Refused:
      break;
  }
  switch (refusal_) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return Cp437(printer.empty() ? std::string("Den Drucker gibt es nicht")
                                   : "Den Drucker " + printer + " gibt es nicht");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
      return Cp437("Der Druckserver lässt den Auftrag nicht zu");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
      return Cp437(subject + " nimmt keine Aufträge an");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
      return Cp437(subject + " nimmt kein PDF an");
    default:
      return Cp437(std::string("Der Druckserver meldet den Fehler ") + ippErrorString(refusal_));
  }
}

}  // namespace zd::printer
