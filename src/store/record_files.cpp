// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Record files and their layouts.
#include "store/record_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/errors.h"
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
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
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
std::string NewVersionName(const std::string& name) {
  return name + ".neu";
}

}  // namespace

void SetDiskStepObserver(void (*observer)()) {
  diskStepObserver = observer;
}

void BeforeDiskStep() {
  DiskStep();
}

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

RecordFile::~RecordFile() {
  Close();
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
  fd_ = -1;
  dirFd_ = -1;
}

std::string RecordFile::Read(long long k) {
  return ReadMany(k, 1);
}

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
  const int fd =
      ::openat(dirFd_, newName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
      if (errno == ENXIO) return;     // only a hole is left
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
      if (!visit(first + i,
                 std::string_view(piece).substr(static_cast<std::size_t>(i) * length, length))) {
        return;
      }
    }
  }
}

// --- whole files ------------------------------------------------------------

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c =
        tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != ending[i]) return false;
  }
  return true;
}

// The names of the program's data files, in any case: a file of this name
// in any folder may be some song folder's own. ".gat" takes every settings
// file, those to come too.
bool IsDataFileName(std::string_view name) {
  return EndsWithNoCase(name, ".git") || EndsWithNoCase(name, ".gat") ||
         EndsWithNoCase(name, ".zus") || (name.size() == 9 && EndsWithNoCase(name, "rueck.dat"));
}

// Whether a data file of the folder is the file `target` (by device and
// inode): a hard link in another place or under another name.
bool IsDataFileOf(const std::string& homeDirectory, const struct stat& target) {
  const int fd = ::open(homeDirectory.empty() ? "/" : homeDirectory.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;  // no folder, no data files in it
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return false;
  }
  bool found = false;
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsDataFileName(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == target.st_dev &&
        st.st_ino == target.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(folder);
  return found;
}

// The names of writers not yet committed, for a signal handler.
struct TemporarySlot {
  volatile sig_atomic_t used = 0;
  int dirFd = -1;
  char name[NAME_MAX + 1] = {};
};
TemporarySlot temporarySlots[8];

int TakeSlot(int dirFd, const std::string& name) {
  if (name.size() > NAME_MAX) return -1;
  for (int i = 0; i < 8; ++i) {
    TemporarySlot& slot = temporarySlots[i];
    if (slot.used) continue;
    slot.dirFd = dirFd;
    std::copy(name.begin(), name.end(), slot.name);
    slot.name[name.size()] = '\0';
    slot.used = 1;
    return i;
  }
  return -1;
}

void GiveSlot(int& slot) {
  if (slot >= 0) temporarySlots[slot].used = 0;
  slot = -1;
}

// Six letters no other writer is likely to have picked; O_EXCL decides.
std::string RandomPart() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(seed >> (4 * i));
  }
  std::string part;
  for (const unsigned char b : bytes) part += kLetters[b % (sizeof kLetters - 1)];
  return part;
}

// The unique name a writer's file gets next to the path, kept short enough
// for any file name.
std::string TemporaryName(const std::string& name) {
  return name.substr(0, 200) + "." + RandomPart() + ".neu";
}

// While a file takes its place no signal handler may run: a name made for
// the moment must not stay behind.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

struct WholeFileWriter::Checked {
  bool exists = false;
  struct stat st {};
};

WholeFileWriter::WholeFileWriter(const std::string& homeDirectory, const std::string& path,
                                 WholeFile kind)
    : homeDirectory_(homeDirectory), kind_(kind) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name_.empty()) throw RunTimeError{64};
  dirFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) throw RunTimeError{ErrorNumberOf(errno)};
  try {
    CheckTarget();
    // An unnamed file is the surest: nothing is left of it whatever ends the
    // process. It can be given a name later only through /proc (or by root).
    fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::geteuid() != 0 && ::access("/proc/self/fd", X_OK) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) MakeNamedTemporary(name_);
  } catch (const RunTimeError&) {
    Drop();
    throw;
  }
}

void WholeFileWriter::MakeNamedTemporary(const std::string& base) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(base);
    const int fd =
        ::openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw RunTimeError{ErrorNumberOf(errno)};
    temporary_ = name;
    slot_ = TakeSlot(dirFd_, name);
    if (fd_ < 0) fd_ = fd;
    return;
  }
  throw RunTimeError{ErrorNumberOf(EEXIST)};
}

WholeFileWriter::Checked WholeFileWriter::CheckTarget() const {
  if (kind_ == WholeFile::Export && IsDataFileName(name_))
    throw RunTimeError{75, kTargetIsDataFile};
  Checked checked;
  if (::fstatat(dirFd_, name_.c_str(), &checked.st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return checked;
    throw RunTimeError{ErrorNumberOf(errno)};
  }
  checked.exists = true;
  const struct stat& st = checked.st;
  if (S_ISLNK(st.st_mode)) throw RunTimeError{75, kTargetIsLink};
  if (!S_ISREG(st.st_mode)) throw RunTimeError{75, kTargetIsNoPlainFile};
  // Root may write anything: a file without any write bit is still meant
  // to stay as it is.
  if ((st.st_mode & 0222) == 0 || ::faccessat(dirFd_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
    throw RunTimeError{70, kTargetIsReadOnly};
  }
  // A file with one name only is a data file by that name, looked at above.
  if (kind_ == WholeFile::Export && st.st_nlink > 1 && IsDataFileOf(homeDirectory_, st)) {
    throw RunTimeError{75, kTargetIsDataFile};
  }
  return checked;
}

WholeFileWriter::~WholeFileWriter() {
  Drop();
}

void WholeFileWriter::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(dirFd_, temporary_.c_str(), 0);
  temporary_.clear();
  GiveSlot(slot_);
  if (dirFd_ >= 0) ::close(dirFd_);
  dirFd_ = -1;
}

void WholeFileWriter::Fail(int err) {
  Drop();
  throw RunTimeError{ErrorNumberOf(err)};
}

void WholeFileWriter::Append(std::string_view bytes) {
  if (fd_ < 0) throw RunTimeError{75};
  if (const int err = WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) Fail(err);
  size_ += static_cast<long long>(bytes.size());
}

void WholeFileWriter::Commit() {
  if (fd_ < 0) throw RunTimeError{75};
  if (const int err = Flush(fd_)) Fail(err);
  SignalsHeld held;
  Checked checked;
  try {
    // What stands there now is what is replaced.
    checked = CheckTarget();
    if (temporary_.empty()) {
      // The unnamed file gets a name of its own for the moment of the rename.
      const std::string fdPath = "/proc/self/fd/" + std::to_string(fd_);
      for (int attempt = 0; temporary_.empty(); ++attempt) {
        const std::string name = TemporaryName(name_);
        const int linked =
            ::linkat(fd_, "", dirFd_, name.c_str(), AT_EMPTY_PATH) == 0 ||
                    ::linkat(AT_FDCWD, fdPath.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                ? 0
                : errno;
        if (linked == 0) {
          temporary_ = name;
        } else if (linked != EEXIST || attempt >= 100) {
          Fail(linked);
        }
      }
    }
  } catch (const RunTimeError&) {
    Drop();
    throw;
  }
  if (checked.exists) {
    // The owner too, where the program may give it away (run as root in a
    // user's folder); otherwise the file is the user's own anyway.
    if (::fchown(fd_, checked.st.st_uid, checked.st.st_gid) != 0) {
      // Not allowed: the new file belongs to whoever runs the program.
    }
    if (::fchmod(fd_, checked.st.st_mode & 07777) != 0) Fail(errno);
  }
  DiskStep();
  if (::renameat(dirFd_, temporary_.c_str(), dirFd_, name_.c_str()) != 0) Fail(errno);
  temporary_.clear();
  GiveSlot(slot_);
  // The rename itself is on the disk once the folder is.
  Flush(dirFd_);
  Drop();
}

void WriteWholeFile(const std::string& homeDirectory, const std::string& path,
                    std::string_view bytes, WholeFile kind) {
  WholeFileWriter file(homeDirectory, path, kind);
  file.Append(bytes);
  file.Commit();
}

void RemoveWholeFileTemporaries() {
  for (TemporarySlot& slot : temporarySlots) {
    if (slot.used) ::unlinkat(slot.dirFd, slot.name, 0);
  }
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
  return {NumberValue(FieldAt(record, 0, 2)), NumberValue(FieldAt(record, 2, 3))};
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
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), SpeedRecord::kLength,
                    access);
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

RecordFile OpenTuningFile(const std::string& homeDirectory, const std::string& openFileName,
                          Access access) {
  return RecordFile(homeDirectory, DataFileName(openFileName, ".gat"), TuningRecord::kLength,
                    access);
}

}  // namespace zd
