// Record files and their layouts.
#include "songs/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::string DataFileName(const std::string& base, const std::string& extension) {
  if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
      base.find('\0') != std::string::npos) {
    throw RunTimeError{64};
  }
  return base + extension;
}

std::string DataPath(const std::string& homeDirectory, const std::string& base,
                     const std::string& extension) {
  return homeDirectory + "/" + DataFileName(base, extension);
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
      {ELOOP, 75},         // a symbolic link where a data file belongs
      {EMFILE, 67},        // too many files
      {ENFILE, 67},        //
      {EIO, 57},           // device I/O error
  };
  for (const Mapping& m : kMappings) {
    if (m.errnoValue == errnoValue) return m.number;
  }
  return 75;
}

namespace {

void (*diskStepObserver)() = nullptr;

void DiskStep() {
  if (diskStepObserver) diskStepObserver();
}

// Writes all of `bytes` at `offset`; 0, or the errno of the write that failed.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DiskStep();
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads up to bytes.size() bytes at offset; what lies past the end stays as
// it is in `bytes`.
void ReadAllAt(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done,
                              offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunTimeError{ErrorNumberOf(errno)};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Data sync, going on after interruptions; 0 or the errno.
int Flush(int fd) {
  DiskStep();
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// The name the new version of a file is made under until it replaces the
// old one. It never ends in a data file's extension, so it cannot be one.
std::string NewVersionName(const std::string& name) { return name + ".neu"; }

}  // namespace

void SetDiskStepObserver(void (*observer)()) { diskStepObserver = observer; }

RecordFile::RecordFile(const std::string& homeDirectory, const std::string& fileName,
                       int recordLength, Access access)
    : name_(fileName), length_(recordLength), readOnly_(access == Access::ReadOnly) {
  // The home directory as the user named it, links and all; the file inside
  // it only by its own name, never through a link, and the name looked up
  // in the directory opened here, so nothing can swap it in between.
  dirFd_ = ::open(homeDirectory.empty() ? "/" : homeDirectory.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) throw RunTimeError{ErrorNumberOf(errno)};
  constexpr int kSafe = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  fd_ = readOnly_ ? ::openat(dirFd_, fileName.c_str(), O_RDONLY | kSafe)
                  : ::openat(dirFd_, fileName.c_str(), O_RDWR | O_CREAT | kSafe, 0644);
  if (fd_ < 0 && readOnly_ && errno == ENOENT) {
    exists_ = false;
    Close();
    return;
  }
  if (fd_ < 0) {
    const int err = errno;
    Close();
    throw RunTimeError{ErrorNumberOf(err)};
  }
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
  count_ = size_ / length_;
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
  fd_ = -1;
  dirFd_ = -1;
}

std::string RecordFile::Read(long long k) { return ReadMany(k, 1); }

std::string RecordFile::ReadMany(long long first, long long n) {
  std::string records(static_cast<std::size_t>(n > 0 ? n * length_ : 0), '\0');
  if (fd_ < 0 || first < 1 || n < 1) return records;
  ReadAllAt(fd_, records, static_cast<off_t>((first - 1) * length_));
  return records;
}

void RecordFile::Write(long long k, std::string_view record) {
  if (fd_ < 0 || readOnly_ || k < 1 || k > count_ + 1) throw RunTimeError{75};
  std::string whole(record.substr(0, static_cast<std::size_t>(length_)));
  whole.resize(static_cast<std::size_t>(length_), '\0');
  const off_t offset = static_cast<off_t>((k - 1) * length_);
  const off_t end = offset + length_;
  // The bytes that make the file longer go first. Should the disk not take
  // them whole, the file is cut back to its old length and none of the bytes
  // it held has changed, not even those of a cut-off record at its end that
  // this record replaces.
  const off_t oldEnd = static_cast<off_t>(size_);
  const off_t split = oldEnd < offset ? offset : oldEnd > end ? end : oldEnd;
  const std::string_view bytes(whole);
  if (split < end) {
    int err = WriteAllAt(fd_, bytes.substr(static_cast<std::size_t>(split - offset)), split);
    // A disk that turns out full only when the bytes go out undoes it too.
    if (err == 0 && split == offset) err = Flush(fd_);
    if (err != 0) {
      if (::ftruncate(fd_, oldEnd) != 0) {
        // Nothing more can be done; the error below is what counts.
      }
      throw RunTimeError{ErrorNumberOf(err)};
    }
    size_ = end;
  }
  if (split > offset) {
    if (const int err =
            WriteAllAt(fd_, bytes.substr(0, static_cast<std::size_t>(split - offset)), offset)) {
      throw RunTimeError{ErrorNumberOf(err)};
    }
    if (const int err = Flush(fd_)) throw RunTimeError{ErrorNumberOf(err)};
  }
  count_ = size_ / length_;
}

void RecordFile::WriteAtOnce(const RecordChanges& changes) {
  if (fd_ < 0 || readOnly_) throw RunTimeError{75};
  if (changes.empty()) return;
  const long long last = changes.rbegin()->first;
  if (changes.begin()->first < 1) throw RunTimeError{75};
  for (long long k = count_ + 1; k <= last; ++k) {
    if (!changes.count(k)) throw RunTimeError{75};  // no holes
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw RunTimeError{ErrorNumberOf(errno)};

  // Everything up to the last changed record is built in memory and goes
  // out in one write; what the file holds beyond it is copied as it is.
  const long long headEnd = last * length_;
  std::string head(static_cast<std::size_t>(headEnd), '\0');
  ReadAllAt(fd_, head, 0);
  for (const auto& [k, record] : changes) {
    std::string whole(record.substr(0, static_cast<std::size_t>(length_)));
    whole.resize(static_cast<std::size_t>(length_), '\0');
    head.replace(static_cast<std::size_t>((k - 1) * length_), whole.size(), whole);
  }
  const long long newSize = headEnd > size_ ? headEnd : size_;

  // A new version left by a crash is no song and is made anew.
  const std::string newName = NewVersionName(name_);
  if (::unlinkat(dirFd_, newName.c_str(), 0) != 0 && errno != ENOENT) {
    throw RunTimeError{ErrorNumberOf(errno)};
  }
  const int fd = ::openat(dirFd_, newName.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw RunTimeError{ErrorNumberOf(errno)};
  auto fail = [&](int err) {
    ::close(fd);
    ::unlinkat(dirFd_, newName.c_str(), 0);
    throw RunTimeError{ErrorNumberOf(err)};
  };
  // The owner too, where the program may give it away (run as root in a
  // user's folder); otherwise the file is the user's own anyway.
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not allowed: the new file belongs to whoever runs the program.
  }
  if (::fchmod(fd, st.st_mode & 07777) != 0) fail(errno);
  if (const int err = WriteAllAt(fd, head, 0)) fail(err);
  try {
    CopyTail(fd, headEnd, size_);
  } catch (const RunTimeError&) {
    ::close(fd);
    ::unlinkat(dirFd_, newName.c_str(), 0);
    throw;
  }
  if (::ftruncate(fd, static_cast<off_t>(newSize)) != 0) fail(errno);
  if (const int err = Flush(fd)) fail(err);
  DiskStep();
  if (::renameat(dirFd_, newName.c_str(), dirFd_, name_.c_str()) != 0) fail(errno);
  // The rename itself is on the disk once the directory is.
  Flush(dirFd_);
  ::close(fd_);
  fd_ = fd;
  size_ = newSize;
  count_ = size_ / length_;
}

void RecordFile::CopyTail(int to, long long from, long long end) {
  // Only the parts that hold data are copied: a file with holes (sparse)
  // keeps them, and copying it costs what it holds, not what it claims.
  std::string chunk;
  long long at = from;
  while (at < end) {
    off_t data = ::lseek(fd_, static_cast<off_t>(at), SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) return;  // only a hole is left
      data = static_cast<off_t>(at);  // the file system cannot tell: copy all
    }
    off_t hole = ::lseek(fd_, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = static_cast<off_t>(end);
    for (long long pos = data; pos < hole;) {
      const long long n = std::min<long long>(1 << 20, hole - pos);
      chunk.assign(static_cast<std::size_t>(n), '\0');
      ReadAllAt(fd_, chunk, static_cast<off_t>(pos));
      if (const int err = WriteAllAt(to, chunk, static_cast<off_t>(pos))) {
        throw RunTimeError{ErrorNumberOf(err)};
      }
      pos += n;
    }
    at = hole;
  }
}

void ForEachRecord(RecordFile& file,
                   const std::function<bool(long long k, std::string_view record)>& visit) {
  constexpr long long kPiece = 4096;  // records read at once
  const long long last = std::min(file.Count(), kPassRecords);
  const auto length = static_cast<std::size_t>(file.RecordLength());
  for (long long first = 1; first <= last; first += kPiece) {
    const long long n = std::min(kPiece, last - first + 1);
    const std::string piece = file.ReadMany(first, n);
    for (long long i = 0; i < n; ++i) {
      if (!visit(first + i, std::string_view(piece).substr(static_cast<std::size_t>(i) * length,
                                                           length))) {
        return;
      }
    }
  }
}

WholeFileWriter::WholeFileWriter(const std::string& path)
    : path_(path), temporary_(path + ".neu") {
  // Made anew, never through a link a crash (or someone else) left there.
  if (::unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
    throw RunTimeError{ErrorNumberOf(errno)};
  }
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
  return RecordFile(homeDirectory, DataFileName(openFileName, ".git"), FingeringRecord::kLength,
                    access);
}

RecordFile OpenCurrentSongFile(const std::string& homeDirectory, const std::string& openFileName,
                               Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), SongEntry::kLength, access);
}

RecordFile OpenArchiveFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), SongEntry::kLength, access);
}

RecordFile OpenSpeedFile(const std::string& homeDirectory, const std::string& openFileName,
                         Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), SpeedRecord::kLength, access);
}

RecordFile OpenReturnFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".dat"), ReturnRecord::kLength,
                    access);
}

RecordFile OpenPrinterFile(const std::string& homeDirectory, const std::string& openFileName,
                           Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), PrinterRecord::kLength,
                    access);
}

}  // namespace zd
