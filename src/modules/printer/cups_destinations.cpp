// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Listing printers through libcups.
#include "modules/printer/cups_destinations.h"

#include <cups/cups.h>

#include "store/printer_settings.h"
#include "platform/cp437.h"

namespace zd::printer {
namespace {

constexpr int kConnectMs = 3000;

bool Storable(const std::string& name) {
  if (name.empty() || name.size() > kPrinterNameWidth) return false;
  for (const char c : name) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

Destinations CupsDestinations() {
  Destinations result;
  const std::string server = cupsServer();
  http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectMs, nullptr);
  if (http == nullptr) {
    result.why = Cp437("Kein CUPS-Server erreichbar (" + server + ")");
    return result;
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    // Instances are option sets of a printer, not printers of their own;
    // a name the settings file cannot hold as it is is left out.
    const std::string name = dest.name;
    if (dest.instance != nullptr || !Storable(name)) continue;
    if (dest.is_default) result.defaultIndex = static_cast<int>(result.names.size());
    result.names.push_back(name);
  }
  cupsFreeDests(count, dests);
  if (result.names.empty()) {
    result.why = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                     ? Cp437(std::string("CUPS antwortet nicht: ") + cupsLastErrorString())
                     : Cp437("Der CUPS-Server (" + server + ") hat keinen Drucker");
  }
  httpClose(http);
  return result;
}

}  // namespace zd::printer
