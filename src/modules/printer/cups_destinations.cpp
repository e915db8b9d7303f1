// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listing printers through libcups, on a connection that gives up.
#include "modules/printer/cups_destinations.h"

#include <cstdlib>

#include "modules/common/cups_connection.h"
#include "platform/cp437.h"
#include "store/printer_settings.h"

namespace zd::printer {
namespace {

// One attribute of the answer, every value it has.
std::vector<std::string> Names(ipp_t* answer) {
  std::vector<std::string> names;
  for (ipp_attribute_t* attr = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME);
       attr != nullptr; attr = ippFindNextAttribute(answer, "printer-name", IPP_TAG_NAME)) {
    if (const char* name = ippGetString(attr, 0, nullptr); name != nullptr && *name != '\0') {
      names.emplace_back(name);
    }
  }
  return names;
}

ipp_t* NameRequest(ipp_op_t operation) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  return request;
}

}  // namespace

Destinations CupsDestinations(const KeepGoing& keepGoing) {
  Destinations result;
  CupsConnection cups(keepGoing);
  if (!cups.Open()) {
    result.why = cups.Why();
    return result;
  }
  ipp_t* answer = cups.Ask(NameRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
  if (answer == nullptr) {
    result.why = cups.Why();
    return result;
  }
  result.names = Names(answer);
  ippDelete(answer);
  if (result.names.empty()) {
    result.why = "Der CUPS-Server (" + cups.Server() + ") hat keinen Drucker";
    return result;
  }
  // The user's own choice of default, as lp takes it, else the server's.
  std::string chosen;
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (chosen.empty() && value != nullptr) chosen = value;
  }
  if (chosen.empty()) {
    if (ipp_t* server = cups.Ask(NameRequest(IPP_OP_CUPS_GET_DEFAULT), "/")) {
      const std::vector<std::string> names = Names(server);
      if (!names.empty()) chosen = names.front();
      ippDelete(server);
    }
  }
  for (std::size_t i = 0; i < result.names.size(); ++i) {
    if (result.names[i] == chosen) result.defaultIndex = static_cast<int>(i);
  }
  return result;
}

}  // namespace zd::printer
