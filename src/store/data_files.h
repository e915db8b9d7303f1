// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song folder's data files in one table: each file's name, the length
// of its records and the program that writes it. The openers, the screens,
// the modules' messages and the exports' refusal list all name a data file
// through this table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "store/fingering.h"
#include "store/record_layouts.h"

namespace zd {

// Who writes a data file; every other program of the suite only reads it.
enum class Writer { MainProgram, PrinterModule, ScoreModule };

struct DataFile {
  const char* base;       // "" for a song file: its base is the song's name
  const char* extension;  // with its dot
  int recordLength;
  Writer writtenBy;
  // True where the extension is the suite's own: a file with it is some song
  // folder's data file whatever its base ("*.git", "*.gat", those to come
  // too). False where only the whole name is ("rueck.dat").
  bool ownExtension;

  // base + extension, for the messages that name the file.
  std::string FileName() const { return std::string(base) + extension; }
};

inline constexpr DataFile kSongFile{"", ".git", FingeringEntry::kLength, Writer::MainProgram, true};
inline constexpr DataFile kArchiveFile{"liedarch", ".gat", SongEntry::kLength, Writer::MainProgram,
                                       true};
inline constexpr DataFile kCurrentSongFile{"aktlied", ".gat", SongEntry::kLength,
                                           Writer::MainProgram, true};
inline constexpr DataFile kSpeedFile{"speed", ".gat", SpeedRecord::kLength, Writer::MainProgram,
                                     true};
inline constexpr DataFile kReturnFile{"rueck", ".dat", ReturnRecord::kLength, Writer::MainProgram,
                                      false};
inline constexpr DataFile kPrinterFile{"drucker", ".gat", PrinterRecord::kLength,
                                       Writer::PrinterModule, true};
inline constexpr DataFile kTuningFile{"stimmung", ".gat", TuningRecord::kLength,
                                      Writer::ScoreModule, true};

inline constexpr std::array kDataFiles = {kSongFile,   kArchiveFile, kCurrentSongFile, kSpeedFile,
                                          kReturnFile, kPrinterFile, kTuningFile};

// Whether a file of this name, in any folder and in any case, may be one of
// some song folder's data files: an export never takes such a name.
bool IsDataFileName(std::string_view name);

}  // namespace zd
