// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data files: fixed-length records without header, and the record
// layouts. The only code that touches the files on disk.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "store/fingering.h"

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

// --- files ----------------------------------------------------------------

// base + extension, the name of a data file in the home directory. A base
// that could leave the home directory ("/" or a zero byte in it, ".", "..")
// or is empty is refused with run-time error 64 before any name is built.
std::string DataFileName(const std::string& base, const std::string& extension);
// homeDirectory + "/" + DataFileName(base, extension), for the files the
// modules export beside the songs.
std::string DataPath(const std::string& homeDirectory, const std::string& base,
                     const std::string& extension);

// Maps an errno value to the program's run-time error number.
int ErrorNumberOf(int errnoValue);

// How far a pass over all records of a file goes (listing or removing
// archive entries): records beyond stay as they are, never read or changed.
inline constexpr long long kPassRecords = 100'000;

// Runs before each step that changes a file on disk (every write call, the
// flush of a new file, its rename), so that a test can end the process
// there and see what a crash at that instant leaves. The program sets none.
void SetDiskStepObserver(void (*observer)());
// Calls that observer, for a step made outside these files' own writes (the
// rename that keeps an unmatched additions file aside).
void BeforeDiskStep();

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
  // a gap. The new file keeps the old one's permissions.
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

// What a whole file written by WholeFileWriter is: an export of a module
// (a sound file, a score), which never replaces one of the program's data
// files, or one of those data files itself (the printer settings).
enum class WholeFile { Export, DataFile };

// Why an export leaves its target alone (German, UTF-8), carried as the
// reason of the RunTimeError: one of the song folder's data files (error
// 75), a symbolic link (75), anything but a plain file (a device, a FIFO, a
// folder, a socket: 75), a file nobody may write (70).
inline constexpr const char* kTargetIsDataFile = "Datei des Liederarchivs";
inline constexpr const char* kTargetIsLink = "symbolische Verknüpfung";
inline constexpr const char* kTargetIsNoPlainFile = "keine gewöhnliche Datei";
inline constexpr const char* kTargetIsReadOnly = "schreibgeschützt";

// Writes a whole file into a file of its own, which takes the path's place
// only on Commit: a failure, or a writer dropped before Commit, leaves no
// half-written file and an older one as it was. Failures throw RunTimeError.
//
// The file is made inside the folder the path names (opened once, reached
// through links as the user named it) and the name is never followed as a
// link, as for the data files. Each writer's own file is unnamed while it is
// written where the system allows it, else it has a name no other writer
// uses ("name.XXXXXX.neu"), so that two writers of one path at once each
// make a whole file and the path ends as one of them. Commit flushes the
// file, renames it over the path and flushes the folder.
//
// The target is checked when the writer is made and again right before it
// is replaced; it is refused (a RunTimeError with a reason) when it is a
// link or not a plain file, or is read-only (no write permission, for root
// no write bit). An export is refused, wherever it goes, under a data file's
// name (any "*.git", "*.gat" or "*.zus", "rueck.dat"), and when it is the same file
// (device and inode) as one of the data files of `homeDirectory`, the song
// folder, reached under another name. A target that is replaced keeps its
// permissions (and its owner where the program may give it away).
class WholeFileWriter {
 public:
  WholeFileWriter(const std::string& homeDirectory, const std::string& path,
                  WholeFile kind = WholeFile::Export);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  void Append(std::string_view bytes);
  void Commit();

 private:
  struct Checked;
  Checked CheckTarget() const;
  void MakeNamedTemporary(const std::string& base);
  void Fail(int err);
  void Drop();
  std::string homeDirectory_;
  std::string name_;
  WholeFile kind_;
  std::string temporary_;  // the writer's own name, while it has one
  int slot_ = -1;          // where a signal handler finds that name
  int dirFd_ = -1;
  int fd_ = -1;
  long long size_ = 0;
};

// The same for bytes that are all there at once.
void WriteWholeFile(const std::string& homeDirectory, const std::string& path,
                    std::string_view bytes, WholeFile kind = WholeFile::Export);

// Removes the named files of the writers not yet committed, for a signal
// handler that ends the process at once (async-signal-safe). Unnamed ones
// go with the process by themselves.
void RemoveWholeFileTemporaries();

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
// 2 = Drop D, 3 = DADGAD, 4 = Open G, 5 = Open D; capo 0 (none) to 12.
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
