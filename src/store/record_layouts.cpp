// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fields and layouts of the data files, and the open operations.
#include "store/record_layouts.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "store/data_files.h"
#include "store/song_names.h"

namespace zd {

std::string TextField(std::string_view text, int width) {
  std::string field(text.substr(0, static_cast<std::size_t>(width)));
  field.resize(static_cast<std::size_t>(width), ' ');
  return field;
}

std::string NumberField(int value, int width) {
  return TextField(" " + std::to_string(value), width);
}

std::string_view FieldText(std::string_view field) {
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  return field;
}

int NumberValue(std::string_view field) {
  long long value = 0;
  bool digits = false;
  bool sign = false;
  for (const char c : field) {
    if (c == ' ' || c == '\0') continue;
    // One plus sign may stand before the digits; this program writes none.
    if (c == '+' && !digits && !sign) {
      sign = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    digits = true;
    value = value * 10 + (c - '0');
    if (value > 1'000'000) value = 1'000'000;  // fields are short; keep it in range
  }
  return digits ? static_cast<int>(value) : 0;
}

int WholeNumber(std::string_view field) {
  field = FieldText(field);
  while (!field.empty() && (field.front() == ' ' || field.front() == '\0')) field.remove_prefix(1);
  bool negative = false;
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) return kNoNumber;
  long long value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return kNoNumber;
    value = std::min<long long>(value * 10 + (c - '0'), -kNoNumber - 1);
  }
  return static_cast<int>(negative ? -value : value);
}

namespace {

std::string_view FieldAt(std::string_view record, std::size_t offset, std::size_t width) {
  if (offset >= record.size()) return {};
  return record.substr(offset, width);
}

// Text fields read back as stored; bytes missing from a short record are
// zero bytes, as a read past the end gives them.
std::string RawField(std::string_view record, std::size_t offset, std::size_t width) {
  std::string field(FieldAt(record, offset, width));
  field.resize(width, '\0');
  return field;
}

}  // namespace

SongEntry SongEntry::Decode(std::string_view record) {
  return {RawField(record, 0, 8), RawField(record, 8, 40)};
}

std::string SongEntry::Encode() const {
  return TextField(songName, 8) + TextField(songText, 40);
}

FingeringEntry FingeringEntry::Decode(std::string_view record) {
  FingeringEntry r;
  for (std::size_t i = 0; i < 5; ++i) {
    r.position[i] = NumberValue(FieldAt(record, 3 * i, 3));
    r.sign[i] = RawField(record, 15 + i, 1);
    r.kind[i] = NumberValue(FieldAt(record, 24 + 2 * i, 2));
  }
  r.durationText = RawField(record, 20, 4);
  r.durationKind = NumberValue(FieldAt(record, 34, 2));
  return r;
}

namespace {

void KeepWideNumber(std::string& record, std::size_t offset, std::size_t width, int value) {
  const std::string digits = std::to_string(value);
  if (digits.size() + 1 > width && digits.size() <= width) {
    record.replace(offset, width, TextField(digits, static_cast<int>(width)));
  }
}

}  // namespace

std::string FingeringEntry::Encode() const {
  std::string out;
  for (int p : position) out += NumberField(p, 3);
  for (const std::string& s : sign) out += TextField(s, 1);
  out += TextField(durationText, 4);
  for (int k : kind) out += NumberField(k, 2);
  out += NumberField(durationKind, 2);
  for (std::size_t i = 0; i < 5; ++i) {
    KeepWideNumber(out, 3 * i, 3, position[i]);
    KeepWideNumber(out, 24 + 2 * i, 2, kind[i]);
  }
  KeepWideNumber(out, 34, 2, durationKind);
  return out;
}

SpeedRecord SpeedRecord::Decode(std::string_view record) {
  return {RawField(record, 0, 5)};
}

std::string SpeedRecord::Encode() const {
  return TextField(speedText, 5);
}

ReturnRecord ReturnRecord::Decode(std::string_view record) {
  return {RawField(record, 0, 8), RawField(record, 8, 10), RawField(record, 18, 10)};
}

std::string ReturnRecord::Encode() const {
  return TextField(returnProgram, 8) + TextField(titlePrefix, 10) + TextField(titleName, 10);
}

PrinterRecord PrinterRecord::Decode(std::string_view record) {
  return {RawField(record, 0, 40), NumberValue(FieldAt(record, 40, 2)),
          NumberValue(FieldAt(record, 42, 3)), NumberValue(FieldAt(record, 45, 2))};
}

std::string PrinterRecord::Encode() const {
  return TextField(printerName, 40) + NumberField(paper, 2) + NumberField(copies, 3) +
         NumberField(staffSize, 2);
}

TuningRecord TuningRecord::Decode(std::string_view record) {
  return {WholeNumber(FieldAt(record, 0, 2)), WholeNumber(FieldAt(record, 2, 3))};
}

std::string TuningRecord::Encode() const {
  return NumberField(tuning, 2) + NumberField(capo, 3);
}

// --- open operations --------------------------------------------------------

namespace {

// A song's file is the one with the UTF-8 name. Where only the one with the
// code page 437 bytes is there (a folder copied over from a DOS disk), that
// one is read and written as it is, never renamed behind the user's back.
std::string SongFileOnDisk(const std::string& homeDirectory, const std::string& songName) {
  const std::string name = SongFileName(songName, ".git");
  const std::string old = OldSongFileName(songName, ".git");
  if (old.empty()) return name;
  // Anything but a missing file counts as there: opening it tells what is
  // wrong with it.
  const auto there = [&homeDirectory](const std::string& file) {
    struct stat st {};
    const std::string path = homeDirectory + "/" + file;
    return ::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
  };
  return !there(name) && there(old) ? old : name;
}

}  // namespace

RecordFile OpenSongFile(const std::string& homeDirectory, const std::string& openFileName,
                        Access access) {
  return RecordFile(homeDirectory, SongFileOnDisk(homeDirectory, openFileName),
                    FingeringEntry::kLength, access);
}

namespace {

// A data file of the table under the base the caller names.
RecordFile OpenDataFile(const std::string& homeDirectory, const DataFile& file,
                        const std::string& openFileName, Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, file.extension), file.recordLength,
                    access);
}

}  // namespace

RecordFile OpenCurrentSongFile(const std::string& homeDirectory, const std::string& openFileName,
                               Access access) {
  return OpenDataFile(homeDirectory, kCurrentSongFile, openFileName, access);
}

RecordFile OpenArchiveFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return OpenDataFile(homeDirectory, kArchiveFile, openFileName, access);
}

RecordFile OpenSpeedFile(const std::string& homeDirectory, const std::string& openFileName,
                         Access access) {
  return OpenDataFile(homeDirectory, kSpeedFile, openFileName, access);
}

RecordFile OpenReturnFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access) {
  return OpenDataFile(homeDirectory, kReturnFile, openFileName, access);
}

RecordFile OpenPrinterFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return OpenDataFile(homeDirectory, kPrinterFile, openFileName, access);
}

RecordFile OpenTuningFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access) {
  return OpenDataFile(homeDirectory, kTuningFile, openFileName, access);
}

}  // namespace zd
