// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One print job through libcups.
#include "modules/score/printing.h"

#include <cups/cups.h>

#include "platform/cp437.h"

namespace zd::score {

int PrintPdf(const std::string& pdfPath, const printer::PrinterSettings& settings,
             const std::string& title, std::string* why) {
  const std::string server = cupsServer();
  http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              3000, nullptr);
  if (http == nullptr) {
    *why = Cp437("Kein CUPS-Server erreichbar (" + server + ")");
    return 0;
  }
  cups_option_t* options = nullptr;
  int count = cupsAddOption("copies", std::to_string(settings.copies).c_str(), 0, &options);
  count = cupsAddOption("media", printer::PaperName(settings.paper).c_str(), count, &options);
  const int job = cupsPrintFile2(http, settings.printer.c_str(), pdfPath.c_str(), title.c_str(), count, options);
  if (job == 0) *why = Cp437(cupsLastErrorString());
  cupsFreeOptions(count, options);
  httpClose(http);
  return job;
}

}  // namespace zd::score
