// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A data file of fixed-length records without header, in the home
// directory: opened safely, read, written a record or several at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zd {

// base + extension, the name of a data file in the home directory. A base
// that could leave the home directory ("/" or a zero byte in it, ".", "..")
// or is empty is refused with run-time error 64 before any name is built.
std::string DataFileName(const std::string& base, const std::string& extension);
// homeDirectory + "/" + DataFileName(base, extension), for the files the
// modules export beside the songs.
std::string DataPath(const std::string& homeDirectory, const std::string& base,
                     const std::string& extension);

// How far a pass over all records of a file goes (listing or removing
// archive entries): records beyond stay as they are, never read or changed.
inline constexpr long long kPassRecords = 100'000;

// Record number (from 1) -> the new bytes of that record.
using RecordChanges = std::map<long long, std::string>;

// How a data file is opened. The program opens every file for update and
// creates a missing one empty; the companion modules only read, so a missing
// file stays missing and reads as a file without records.
enum class Access { Update, ReadOnly };

// An open file of fixed-length records, numbered from 1, in the home
// directory. Opening for update creates a missing file empty. Failures
// throw RunTimeError.
//
// The file must be a plain file of the home directory itself: a symbolic
// link in its place is refused (error 75), whatever it points to, and so is
// anything else that is not a plain file. The home directory may be reached
// through links.
//
// A file whose length is not a whole number of records (damaged elsewhere)
// counts only its whole records; reading the record after them gives the
// bytes that are there, filled up with zero bytes, and writing it makes the
// file whole again. Nothing else of such a file is touched.
class RecordFile {
 public:
  RecordFile(const std::string& homeDirectory, const std::string& fileName, int recordLength,
             Access access = Access::Update);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  int RecordLength() const { return length_; }
  // Number of whole records in the file.
  long long Count() const { return count_; }
  // False only for a missing file opened read-only.
  bool Exists() const { return exists_; }
  // The file's length in bytes (a damaged file ends inside a record).
  long long Size() const { return size_; }
  // Record k (from 1); beyond the end of the file: zero bytes.
  std::string Read(long long k);
  // Records first .. first + n - 1 in one string, read in one go.
  std::string ReadMany(long long first, long long n);
  // Writes one whole record at k; k may be at most Count() + 1. The record
  // is on the disk when this returns. A write the disk could not take whole
  // is undone before the error is raised. A file opened read-only refuses
  // every write with run-time error 75.
  void Write(long long k, std::string_view record);
  // Writes several records at once: the file is made anew beside the old
  // one, with these records in place of theirs and everything else as it
  // was, flushed to the disk and renamed over the old one. A crash at any
  // instant leaves the old file or the new one, never a mix; a failure
  // leaves the old one. The records beyond Count() must follow it without
  // a gap. The new file keeps the old one's permissions where the file
  // system can hold them (CarryOverOwnerAndMode).
  void WriteAtOnce(const RecordChanges& changes);
  void Close();

 private:
  void CopyTail(int to, long long from, long long end);
  int dirFd_ = -1;
  int fd_ = -1;
  std::string name_;
  int length_;
  long long count_ = 0;
  long long size_ = 0;
  bool exists_ = true;
  bool readOnly_ = false;
};

// Visits records 1, 2, ... of the file in order, at most kPassRecords of
// them, read in large pieces; stops early when visit returns false.
void ForEachRecord(RecordFile& file,
                   const std::function<bool(long long k, std::string_view record)>& visit);

}  // namespace zd
