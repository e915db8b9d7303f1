// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One print job through libcups: a Print-Job request with the PDF after it,
// on a connection that gives up (see cups_connection.h).
#include "modules/score/printing.h"

#include <cstring>

#include "modules/common/cups_connection.h"
#include "platform/cp437.h"

namespace zd::score {

int PrintPdf(const std::string& pdfPath, const printer::PrinterSettings& settings,
             const std::string& title, std::string* why, const printer::KeepGoing& keepGoing) {
  printer::CupsConnection cups(keepGoing);
  if (!cups.Open()) {
    *why = cups.Why();
    return 0;
  }
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", settings.printer.c_str());
  const char* resource = std::strstr(uri, "/printers/");
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               "application/pdf");
  // As lp sends them: the paper by its name, the server maps it.
  cups_option_t* options = nullptr;
  int count = cupsAddOption("copies", std::to_string(settings.copies).c_str(), 0, &options);
  count = cupsAddOption("media", printer::PaperName(settings.paper).c_str(), count, &options);
  cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
  cupsFreeOptions(count, options);

  ipp_t* answer = cups.Ask(request, resource != nullptr ? resource : "/", pdfPath);
  if (answer == nullptr) {
    *why = cups.Why(settings.printer);
    return 0;
  }
  // A job is known by a positive whole number; anything else is no job,
  // whatever the status said.
  ipp_attribute_t* id = ippFindAttribute(answer, "job-id", IPP_TAG_ZERO);
  const int job = id != nullptr && ippGetValueTag(id) == IPP_TAG_INTEGER && ippGetCount(id) == 1
                      ? ippGetInteger(id, 0)
                      : 0;
  ippDelete(answer);
  if (job <= 0) {
    *why = Cp437("Der Druckserver gab keine Auftragsnummer zurück");
    return 0;
  }
  return job;
}

}  // namespace zd::score
