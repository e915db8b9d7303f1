// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing "drucker.gat".
#include "store/printer_settings.h"

#include <algorithm>

#include "platform/errors.h"
#include "store/data_files.h"
#include "store/record_files.h"

namespace zd::printer {
namespace {

// The line after the record: a queue's whole name and its line feed.
constexpr long long kLongestTail = kLongestQueueName + 1;

// The queue's name from the field and the line after the record, "" for
// the PDF only; nullopt when they do not fit together.
std::optional<std::string> PrinterName(std::string_view field, std::string_view tail) {
  // With nothing after the record, the field alone decides: "PDF-Datei" becomes the empty name,
  // another storable text is the queue itself.
  if (tail.empty()) {
    if (field == kPdfFile) return std::string();
    if (!StorableQueueName(field)) return std::nullopt;
    return std::string(field);
  }
  // The closing line feed proves the line was written to its end; a name cut short is refused
  // instead of being taken for another queue.
  if (tail.back() != '\n') return std::nullopt;
  const std::string_view name = tail.substr(0, tail.size() - 1);
  // The field must equal the name's first 40 bytes: a 41-byte name matches without its last byte,
  // a shorter one such as "PDF-Datei" matches whole.
  if (!StorableQueueName(name) || name.substr(0, kPrinterNameWidth) != field) return std::nullopt;
  return std::string(name);
}

}  // namespace

std::optional<PrinterSettings> ReadPrinterSettings(const std::string& homeDirectory) {
  RecordFile file = OpenPrinterFile(homeDirectory, kPrinterFile.base, Access::ReadOnly);
  // Negative for a file shorter than one record, which the count check below turns away.
  const long long tailLength = file.Size() - PrinterRecord::kLength;
  if (file.Count() < 1 || tailLength > kLongestTail) return std::nullopt;
  const PrinterRecord record = PrinterRecord::Decode(file.Read(1));
  std::string tail;
  if (tailLength > 0) {
    // Rounded up to whole records, since a tail one byte longer than a record needs two; the zero
    // bytes that pad the last one are cut off again.
    const long long records = (tailLength + PrinterRecord::kLength - 1) / PrinterRecord::kLength;
    tail = file.ReadMany(2, records).substr(0, static_cast<std::size_t>(tailLength));
  }
  file.Close();
  const std::optional<std::string> printer = PrinterName(FieldText(record.printerName), tail);
  if (!printer) return std::nullopt;
  PrinterSettings settings{*printer, record.paper, record.copies, record.staffSize};
  const bool valid = (settings.paper == kA4 || settings.paper == kLetter) && settings.copies >= 1 &&
                     settings.copies <= kMostCopies && settings.staffSize >= kSmall &&
                     settings.staffSize <= kLarge;
  if (!valid) return std::nullopt;
  return settings;
}

bool StorableQueueName(std::string_view name) {
  if (name.empty() || name.size() > kLongestQueueName) return false;
  // Compared as unsigned: where char is signed, the UTF-8 bytes of "ü" would be negative and pass
  // for control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
  });
}

void WritePrinterSettings(const std::string& homeDirectory, const PrinterSettings& settings) {
  if (!settings.printer.empty() && !StorableQueueName(settings.printer))
    throw RunTimeError{kBadFileName};
  const std::string field = settings.printer.empty() ? std::string(kPdfFile) : settings.printer;
  std::string bytes =
      PrinterRecord{field, settings.paper, settings.copies, settings.staffSize}.Encode();
  // Without this line, a queue called "PDF-Datei" would be read back as the PDF choice. A name of
  // exactly 40 bytes needs none.
  if (settings.printer.size() > kPrinterNameWidth || settings.printer == kPdfFile) {
    bytes += settings.printer + "\n";
  }
  WriteWholeFile(homeDirectory, DataPath(homeDirectory, kPrinterFile.base, kPrinterFile.extension),
                 bytes, WholeFile::DataFile);
}

std::string PaperName(int paper) {
  // A number other than kLetter gives "A4", even one out of range.
  return paper == kLetter ? "Letter" : "A4";
}

}  // namespace zd::printer
