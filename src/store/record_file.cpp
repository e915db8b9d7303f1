// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Record files: opening a data file safely, reading records, writing one in
// place or several at once through a new version.
#include "store/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"
#include "store/disk_steps.h"

namespace zd {
namespace {

// The name the new version of a file is made under until it replaces the
// old one. It never ends in a data file's extension, so it cannot be one.
std::string NewVersionName(const std::string& name) {
  return name + ".neu";
}

}  // namespace

std::string DataFileName(const std::string& base, const std::string& extension) {
  if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
      base.find('\0') != std::string::npos) {
    throw RunTimeError{kBadFileName};
  }
  return base + extension;
}

std::string DataPath(const std::string& homeDirectory, const std::string& base,
                     const std::string& extension) {
  return homeDirectory + "/" + DataFileName(base, extension);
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
    throw RunTimeError{kAccessError};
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
  if (fd_ < 0 || readOnly_ || k < 1 || k > count_ + 1) throw RunTimeError{kAccessError};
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
  if (fd_ < 0 || readOnly_) throw RunTimeError{kAccessError};
  if (changes.empty()) return;
  const long long last = changes.rbegin()->first;
  if (changes.begin()->first < 1) throw RunTimeError{kAccessError};
  for (long long k = count_ + 1; k <= last; ++k) {
    if (!changes.count(k)) throw RunTimeError{kAccessError};  // no holes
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
  if (const int err = CarryOverOwnerAndMode(fd, st)) fail(err);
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

}  // namespace zd
