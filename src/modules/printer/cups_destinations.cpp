// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listing printers through libcups, on a connection that gives up.
#include "modules/printer/cups_destinations.h"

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
  // The default as lp takes it: LPDEST, PRINTER, the user's lpoptions
  // (lpoptions -d), then the server's; libcups knows that order, and asks
  // the server on this connection, within its time limits.
  std::string chosen;
  if (cups_dest_t* dest = cupsGetNamedDest(cups.Http(), nullptr, nullptr)) {
    if (dest->name != nullptr) chosen = dest->name;
    cupsFreeDests(1, dest);
  }
  for (std::size_t i = 0; i < result.names.size(); ++i) {
    if (result.names[i] == chosen) result.defaultIndex = static_cast<int>(i);
  }
  return result;
}

}  // namespace zd::printer
