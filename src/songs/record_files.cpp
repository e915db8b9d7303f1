// Record files and their layouts.
#include "songs/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/errors.h"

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

std::string DataPath(const std::string& homeDirectory, const std::string& base,
                     const std::string& extension) {
  if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
      base.find('\0') != std::string::npos) {
    throw RunTimeError{64};
  }
  return homeDirectory + "/" + base + extension;
}

int ErrorNumberOf(int errnoValue) {
  // The DOS numbers the error box shows, for what Linux reports.
  struct Mapping {
    int errnoValue;
    int number;
  };
  static constexpr Mapping kMappings[] = {
      {ENOENT, 76},        // a directory of the path is missing
      {ENOTDIR, 76},       //
      {EACCES, 70},        // permission denied
      {EPERM, 70},         //
      {EROFS, 70},         // write-protected
      {ENOSPC, 61},        // disk full
      {EDQUOT, 61},        //
      {EFBIG, 61},         //
      {ENAMETOOLONG, 64},  // bad file name
      {EINVAL, 64},        //
      {EILSEQ, 64},        //
      {EISDIR, 75},        // path/file access error
      {EMFILE, 67},        // too many files
      {ENFILE, 67},        //
      {EIO, 57},           // device I/O error
  };
  for (const Mapping& m : kMappings) {
    if (m.errnoValue == errnoValue) return m.number;
  }
  return 75;
}

RecordFile::RecordFile(const std::string& path, int recordLength, Access access)
    : length_(recordLength), readOnly_(access == Access::ReadOnly) {
  fd_ = readOnly_ ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                  : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0 && readOnly_ && errno == ENOENT) {
    exists_ = false;
    return;
  }
  if (fd_ < 0) throw RunTimeError{ErrorNumberOf(errno)};
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    Close();
    throw RunTimeError{ErrorNumberOf(err)};
  }
  if (!S_ISREG(st.st_mode)) {
    Close();
    throw RunTimeError{75};
  }
  size_ = st.st_size;
  count_ = static_cast<int>(size_ / length_);
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string RecordFile::Read(int k) {
  std::string record(static_cast<std::size_t>(length_), '\0');
  if (fd_ < 0 || k < 1) return record;
  const off_t offset = static_cast<off_t>(k - 1) * length_;
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::pread(fd_, record.data() + done, record.size() - done,
                              offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunTimeError{ErrorNumberOf(errno)};
    }
    if (n == 0) break;  // past the end: the rest stays zero bytes
    done += static_cast<std::size_t>(n);
  }
  return record;
}

namespace {

// Writes all of `bytes` at `offset`; 0, or the errno of the write that failed.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

void RecordFile::Write(int k, std::string_view record) {
  if (fd_ < 0 || readOnly_ || k < 1 || k > count_ + 1) throw RunTimeError{75};
  std::string whole(record.substr(0, static_cast<std::size_t>(length_)));
  whole.resize(static_cast<std::size_t>(length_), '\0');
  const off_t offset = static_cast<off_t>(k - 1) * length_;
  const off_t end = offset + length_;
  // The bytes that make the file longer go first. Should the disk not take
  // them whole, the file is cut back to its old length and none of the bytes
  // it held has changed, not even those of a cut-off record at its end that
  // this record replaces.
  const off_t oldEnd = static_cast<off_t>(size_);
  const off_t split = oldEnd < offset ? offset : oldEnd > end ? end : oldEnd;
  const std::string_view bytes(whole);
  if (split < end) {
    if (const int err =
            WriteAllAt(fd_, bytes.substr(static_cast<std::size_t>(split - offset)), split)) {
      if (::ftruncate(fd_, oldEnd) != 0) {
        // Nothing more can be done; the error below is what counts.
      }
      throw RunTimeError{ErrorNumberOf(err)};
    }
    size_ = end;
  }
  if (const int err =
          WriteAllAt(fd_, bytes.substr(0, static_cast<std::size_t>(split - offset)), offset)) {
    throw RunTimeError{ErrorNumberOf(err)};
  }
  count_ = static_cast<int>(size_ / length_);
}

WholeFileWriter::WholeFileWriter(const std::string& path)
    : path_(path), temporary_(path + ".neu") {
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw RunTimeError{ErrorNumberOf(errno)};
}

WholeFileWriter::~WholeFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

void WholeFileWriter::Fail(int err) {
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  throw RunTimeError{ErrorNumberOf(err)};
}

void WholeFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) throw RunTimeError{75};
  if (const int err = WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) Fail(err);
  size_ += static_cast<long long>(bytes.size());
}

void WholeFileWriter::Commit() {
  if (fd_ < 0) throw RunTimeError{75};
  if (::fsync(fd_) != 0) Fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary_.c_str());
    throw RunTimeError{ErrorNumberOf(err)};
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  WholeFileWriter file(path);
  file.Append(bytes);
  file.Commit();
}

// --- layouts --------------------------------------------------------------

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

std::string SongEntry::Encode() const { return TextField(songName, 8) + TextField(songText, 40); }

FingeringRecord FingeringRecord::Decode(std::string_view record) {
  FingeringRecord r;
  for (std::size_t i = 0; i < 5; ++i) {
    r.position[i] = NumberValue(FieldAt(record, 3 * i, 3));
    r.sign[i] = RawField(record, 15 + i, 1);
    r.kind[i] = NumberValue(FieldAt(record, 24 + 2 * i, 2));
  }
  r.durationText = RawField(record, 20, 4);
  r.durationKind = NumberValue(FieldAt(record, 34, 2));
  return r;
}

std::string FingeringRecord::Encode() const {
  std::string out;
  for (int p : position) out += NumberField(p, 3);
  for (const std::string& s : sign) out += TextField(s, 1);
  out += TextField(durationText, 4);
  for (int k : kind) out += NumberField(k, 2);
  out += NumberField(durationKind, 2);
  return out;
}

SpeedRecord SpeedRecord::Decode(std::string_view record) { return {RawField(record, 0, 5)}; }

std::string SpeedRecord::Encode() const { return TextField(speedText, 5); }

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

// --- open operations --------------------------------------------------------

RecordFile OpenSongFile(const std::string& homeDirectory, const std::string& openFileName,
                        Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".git"), FingeringRecord::kLength, access);
}

RecordFile OpenCurrentSongFile(const std::string& homeDirectory, const std::string& openFileName,
                               Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".gat"), SongEntry::kLength, access);
}

RecordFile OpenArchiveFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".gat"), SongEntry::kLength, access);
}

RecordFile OpenSpeedFile(const std::string& homeDirectory, const std::string& openFileName,
                         Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".gat"), SpeedRecord::kLength, access);
}

RecordFile OpenReturnFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".dat"), ReturnRecord::kLength, access);
}

RecordFile OpenPrinterFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return RecordFile(DataPath(homeDirectory, openFileName, ".gat"), PrinterRecord::kLength, access);
}

}  // namespace zd
