// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer module's settings as the graphics module uses them: which
// printer, paper, copies and staff size, kept in "drucker.gat".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zd::printer {

// What drucker.gat holds for the choice "only write the PDF".
inline constexpr const char* kPdfFile = "PDF-Datei";

inline constexpr int kA4 = 1;
inline constexpr int kLetter = 2;
inline constexpr int kSmall = 1;
inline constexpr int kMedium = 2;
inline constexpr int kLarge = 3;
inline constexpr int kMostCopies = 99;
// The longest printer name the record's field holds; a longer one follows
// the record whole.
inline constexpr std::size_t kPrinterNameWidth = 40;
// The longest queue name CUPS allows.
inline constexpr std::size_t kLongestQueueName = 127;

// Whether a queue's name can be stored in "drucker.gat" and read back as
// it is: 1 to 127 bytes (UTF-8), none of them a blank or a control
// character, as CUPS names its queues. The one rule of the writer, the
// reader and the printer list (which leaves other names out).
bool StorableQueueName(std::string_view name);

struct PrinterSettings {
  std::string printer;  // a CUPS queue as CUPS names it (UTF-8); empty: only the PDF
  int paper = kA4;
  int copies = 1;
  int staffSize = kMedium;
  bool operator==(const PrinterSettings&) const = default;
};

// "drucker.gat" read without writing: nothing when it is missing, not one
// whole record (with the line of a long name after it), names a queue that
// is not StorableQueueName, or holds a value outside its range. A file that
// cannot be read throws RunTimeError.
std::optional<PrinterSettings> ReadPrinterSettings(const std::string& homeDirectory);

// Writes "drucker.gat" whole, or leaves it as it was and throws RunTimeError.
// The record's field holds the queue's name, or "PDF-Datei" for the PDF
// only. Where the field cannot say it exactly (a name over 40 bytes, a
// queue that is itself called "PDF-Datei"), the whole name follows the
// record on a line of its own. A queue that is not StorableQueueName is
// refused (run-time error 64) and the file left as it was.
void WritePrinterSettings(const std::string& homeDirectory, const PrinterSettings& settings);

// The CUPS name of the paper ("A4", "Letter").
std::string PaperName(int paper);

}  // namespace zd::printer
