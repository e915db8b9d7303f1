// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing "drucker.gat".
#include "store/printer_settings.h"

#include "store/record_files.h"

namespace zd::printer {
std::optional<PrinterSettings> ReadPrinterSettings(const std::string& homeDirectory) {
  RecordFile file = OpenPrinterFile(homeDirectory, "drucker", Access::ReadOnly);
  if (file.Count() != 1 || file.Size() != PrinterRecord::kLength) return std::nullopt;
  const PrinterRecord record = PrinterRecord::Decode(file.Read(1));
  file.Close();
  PrinterSettings settings{std::string(FieldText(record.printerName)), record.paper, record.copies,
                           record.staffSize};
  const bool valid = !settings.printer.empty() && (settings.paper == kA4 || settings.paper == kLetter) &&
                     settings.copies >= 1 && settings.copies <= kMostCopies &&
                     settings.staffSize >= kSmall && settings.staffSize <= kLarge;
  if (!valid) return std::nullopt;
  return settings;
}

void WritePrinterSettings(const std::string& homeDirectory, const PrinterSettings& settings) {
  const PrinterRecord record{settings.printer, settings.paper, settings.copies, settings.staffSize};
  WriteWholeFile(homeDirectory, DataPath(homeDirectory, "drucker", ".gat"), record.Encode(),
                 WholeFile::DataFile);
}

std::string PaperName(int paper) { return paper == kLetter ? "Letter" : "A4"; }

}  // namespace zd::printer
