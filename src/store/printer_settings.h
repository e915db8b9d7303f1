// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer module's settings as the graphics module uses them: which
// printer, paper, copies and staff size, kept in "drucker.gat".
#pragma once

#include <optional>
#include <string>

namespace zd::printer {

// The printer entry that means: only write the PDF.
inline constexpr const char* kPdfFile = "PDF-Datei";

inline constexpr int kA4 = 1;
inline constexpr int kLetter = 2;
inline constexpr int kSmall = 1;
inline constexpr int kMedium = 2;
inline constexpr int kLarge = 3;
inline constexpr int kMostCopies = 99;
// The longest printer name the record holds.
inline constexpr std::size_t kPrinterNameWidth = 40;

struct PrinterSettings {
  std::string printer = kPdfFile;  // a CUPS destination or kPdfFile
  int paper = kA4;
  int copies = 1;
  int staffSize = kMedium;
  bool operator==(const PrinterSettings&) const = default;
};

// "drucker.gat" read without writing: nothing when it is missing, not one
// whole record, or holds a value outside its range. A file that cannot be
// read throws RunTimeError.
std::optional<PrinterSettings> ReadPrinterSettings(const std::string& homeDirectory);

// Writes "drucker.gat" whole, or leaves it as it was and throws RunTimeError.
void WritePrinterSettings(const std::string& homeDirectory, const PrinterSettings& settings);

// The CUPS name of the paper ("A4", "Letter").
std::string PaperName(int paper);

}  // namespace zd::printer
