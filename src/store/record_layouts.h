// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The layouts of the data files: the fields of a record and how each
// layout is read and written, and how each data file is opened.
#pragma once

#include <string>
#include <string_view>

#include "store/fingering.h"
#include "store/record_file.h"

namespace zd {

// --- fields ---------------------------------------------------------------

// Text left-aligned, blank-filled or cut to width.
std::string TextField(std::string_view text, int width);
// A whole number as decimal text with one leading blank, as a text field.
std::string NumberField(int value, int width);
// The text of a field without the blanks and zero bytes that fill it up.
std::string_view FieldText(std::string_view field);
// The value of a number field: blanks and zero bytes are ignored, the digits
// up to the first other character count; no digits give 0.
int NumberValue(std::string_view field);
// The value of a field that holds one whole number and nothing else: blanks
// and zero bytes around it, one sign at most right before its digits.
// kNoNumber for any other field (empty, a letter, a sign alone), which lies
// outside the range of every field.
inline constexpr int kNoNumber = -1'000'000;
int WholeNumber(std::string_view field);

// --- layouts --------------------------------------------------------------

// An archive entry ("liedarch.gat") and the current-song record
// ("aktlied.gat"): the same two fields.
struct SongEntry {
  static constexpr int kLength = 48;
  std::string songName;  // 8 characters as stored
  std::string songText;  // 40 characters as stored
  static SongEntry Decode(std::string_view record);
  std::string Encode() const;
  // An entry is live unless its name begins with "0".
  bool Live() const { return songName.empty() || songName[0] != '0'; }
};
using ArchiveEntry = SongEntry;
using CurrentSongRecord = SongEntry;

// One fingering of a song file (name + ".git"): FingeringEntry
// (store/fingering.h).

// The playback speed ("speed.gat").
struct SpeedRecord {
  static constexpr int kLength = 5;
  std::string speedText;  // 5 characters as stored
  static SpeedRecord Decode(std::string_view record);
  std::string Encode() const;
};

// The record handed to the printer-parameter module ("rueck.dat").
struct ReturnRecord {
  static constexpr int kLength = 28;
  std::string returnProgram;  // 8
  std::string titlePrefix;    // 10
  std::string titleName;      // 10
  static ReturnRecord Decode(std::string_view record);
  std::string Encode() const;
};

// The printer module's settings ("drucker.gat"): the printer as CUPS names
// it (or "PDF-Datei"), paper 1 = A4, 2 = Letter, the number of copies, the
// staff size 1 = small, 2 = medium, 3 = large.
struct PrinterRecord {
  static constexpr int kLength = 47;
  std::string printerName;  // 40
  int paper = 0;            // 2
  int copies = 0;           // 3
  int staffSize = 0;        // 2
  static PrinterRecord Decode(std::string_view record);
  std::string Encode() const;
};

// The tuning and capo of the tablature ("stimmung.gat"): tuning 1 = standard,
// 2 = Drop D, 3 = DADGAD, 4 = Open G, 5 = Open D; capo 0 (none) to 12. Both
// are read by WholeNumber: a field that is no whole number is kNoNumber.
struct TuningRecord {
  static constexpr int kLength = 5;
  int tuning = 0;  // 2
  int capo = 0;    // 3
  static TuningRecord Decode(std::string_view record);
  std::string Encode() const;
};

// --- the open operations ----------------------------------------------------

RecordFile OpenSongFile(const std::string& homeDirectory, const std::string& openFileName,
                        Access access = Access::Update);
RecordFile OpenCurrentSongFile(const std::string& homeDirectory, const std::string& openFileName,
                               Access access = Access::Update);
RecordFile OpenArchiveFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access = Access::Update);
RecordFile OpenSpeedFile(const std::string& homeDirectory, const std::string& openFileName,
                         Access access = Access::Update);
RecordFile OpenReturnFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access = Access::Update);
RecordFile OpenPrinterFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access = Access::Update);
RecordFile OpenTuningFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access = Access::Update);

}  // namespace zd
