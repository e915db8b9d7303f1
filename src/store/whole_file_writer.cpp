// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole-file writer: an unnamed (or uniquely named) file beside the
// target, checked, flushed and renamed into its place.
#include "store/whole_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/emergency_cleanup.h"
#include "platform/errors.h"
#include "store/data_files.h"
#include "store/disk_steps.h"

namespace zd {

namespace {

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
  // The crash and signal paths remove what is noted here.
  static const bool noted = (AddEmergencyStep(RemoveWholeFileTemporaries), true);
  (void)noted;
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
  if (name_.empty()) throw RunTimeError{kBadFileName};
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
    throw RunTimeError{kAccessError, kTargetIsDataFile};
  Checked checked;
  if (::fstatat(dirFd_, name_.c_str(), &checked.st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return checked;
    throw RunTimeError{ErrorNumberOf(errno)};
  }
  checked.exists = true;
  const struct stat& st = checked.st;
  if (S_ISLNK(st.st_mode)) throw RunTimeError{kAccessError, kTargetIsLink};
  if (!S_ISREG(st.st_mode)) throw RunTimeError{kAccessError, kTargetIsNoPlainFile};
  // Root may write anything: a file without any write bit is still meant
  // to stay as it is.
  if ((st.st_mode & 0222) == 0 || ::faccessat(dirFd_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
    throw RunTimeError{kPermissionDenied, kTargetIsReadOnly};
  }
  // A file with one name only is a data file by that name, looked at above.
  if (kind_ == WholeFile::Export && st.st_nlink > 1 && IsDataFileOf(homeDirectory_, st)) {
    throw RunTimeError{kAccessError, kTargetIsDataFile};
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
  if (fd_ < 0) throw RunTimeError{kAccessError};
  if (const int err = WriteAllAt(fd_, bytes, static_cast<off_t>(size_))) Fail(err);
  size_ += static_cast<long long>(bytes.size());
}

void WholeFileWriter::Commit() {
  if (fd_ < 0) throw RunTimeError{kAccessError};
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
    if (const int err = CarryOverOwnerAndMode(fd_, checked.st)) Fail(err);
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

}  // namespace zd
