// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One http connection with libcups's time-out hook: the hook is called
// after every tenth of a second without an answer, and ends the wait when
// the user gives up or the server has been quiet for too long.
#include "modules/common/cups_connection.h"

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
  return true;
}

int CupsConnection::OnWait(http_t* http, void* self) {
  return static_cast<CupsConnection*>(self)->Waited(http);
}

// 1 waits on, 0 gives up. Once given up, every further wait of the same
// call (libcups retries some) is given up at once.
int CupsConnection::Waited(http_t* http) {
  if (givenUp_) return 0;
  try {
    if (!keepGoing_()) {
      givenUp_ = true;
      return 0;
    }
  } catch (...) {
    // Not through libcups's C frames: kept until Ask returns.
    pending_ = std::current_exception();
    givenUp_ = true;
    return 0;
  }
  const time_t activity = httpGetActivity(http);
  if (activity != activity_) {
    activity_ = activity;
    quietSince_ = Now();
  }
  if (Now() - quietSince_ >= kAnswerSeconds) {
    givenUp_ = true;
    timedOut_ = true;
    return 0;
  }
  return 1;
}

ipp_t* CupsConnection::Ask(ipp_t* request, const std::string& resource, const std::string& file) {
  if (http_ == nullptr) {
    ippDelete(request);
    return nullptr;
  }
  givenUp_ = false;
  timedOut_ = false;
  activity_ = httpGetActivity(http_);
  quietSince_ = Now();
  ipp_t* answer = file.empty() ? cupsDoRequest(http_, request, resource.c_str())
                               : cupsDoFileRequest(http_, request, resource.c_str(), file.c_str());
  const ipp_status_t status = cupsLastError();
  if (pending_) {
    ippDelete(answer);
    std::rethrow_exception(std::exchange(pending_, nullptr));
  }
  if (answer != nullptr && status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    trouble_ = Trouble::None;
    return answer;
  }
  if (timedOut_) {
    trouble_ = Trouble::NoAnswer;
  } else if (givenUp_) {
    trouble_ = Trouble::Stopped;
  } else if (answer == nullptr && (status == IPP_STATUS_ERROR_INTERNAL ||
                                   status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)) {
    // No answer at all and no refusal: the connection broke (the server
    // died in the middle), whatever errno libcups passes on as its text.
    trouble_ = Trouble::Lost;
  } else {
    trouble_ = Trouble::Refused;
    refusal_ = status;
  }
  ippDelete(answer);
  return nullptr;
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
