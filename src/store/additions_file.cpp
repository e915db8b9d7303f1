// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions file on disk: read and paired with its song, kept aside
// when it no longer matches, written whole beside the song.
#include "store/additions_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "store/record_files.h"
#include "store/sha256.h"
#include "store/song_names.h"

namespace zd {
namespace {

// More than any song's additions can say (a thousand fingerings with every
// statement): a bigger file is not one of ours.
constexpr long long kLargestAdditions = 512 * 1024;

// The bytes of a plain file of the folder, never followed as a link; false
// when there is no such file to read.
bool ReadPlainFile(const std::string& homeDirectory, const std::string& name, std::string& bytes) {
  const std::string path = homeDirectory + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestAdditions) {
    ::close(fd);
    return false;
  }
  bytes.clear();
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<long long>(bytes.size()) > kLargestAdditions) break;
  }
  ::close(fd);
  return static_cast<long long>(bytes.size()) <= kLargestAdditions;
}

bool Exists(const std::string& homeDirectory, const std::string& name) {
  struct stat st {};
  const std::string path = homeDirectory + "/" + name;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string AdditionsFileName(const std::string& songName) {
  return SongFileName(songName, kAdditionsExtension);
}

std::string SongFileBytes(const std::string& homeDirectory, const std::string& songName) {
  RecordFile file = OpenSongFile(homeDirectory, songName, Access::ReadOnly);
  const long long size = file.Size();
  const long long records = (size + FingeringEntry::kLength - 1) / FingeringEntry::kLength;
  std::string bytes = file.ReadMany(1, records);
  bytes.resize(static_cast<std::size_t>(size));
  file.Close();
  return bytes;
}

LoadedAdditions ReadAdditionsFile(const std::string& homeDirectory, const std::string& songName,
                                  std::string_view songBytes) {
  LoadedAdditions loaded;
  std::string text;
  if (!ReadPlainFile(homeDirectory, AdditionsFileName(songName), text)) return loaded;
  ParsedAdditions parsed = ParseAdditions(text);
  if (parsed.additions.song.empty() || parsed.additions.song != Sha256Hex(songBytes)) {
    loaded.state = AdditionsState::kUnmatched;
    return loaded;
  }
  loaded.state = AdditionsState::kMatched;
  loaded.additions = std::move(parsed.additions);
  loaded.problems = std::move(parsed.problems);
  return loaded;
}

void KeepUnmatchedAdditions(const std::string& homeDirectory, const std::string& songName) {
  const std::string name = AdditionsFileName(songName);
  if (!Exists(homeDirectory, name)) return;
  const std::string kept = SongFileName(songName, kUnmatchedAdditionsExtension);
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? kept : kept + std::to_string(n);
    // Never over an older kept file: each keeps what the user wrote then.
    if (Exists(homeDirectory, target)) continue;
    BeforeDiskStep();
    const std::string from = homeDirectory + "/" + name;
    const std::string to = homeDirectory + "/" + target;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) continue;
    throw RunTimeError{ErrorNumberOf(errno)};
  }
  throw RunTimeError{ErrorNumberOf(EEXIST)};
}

void WriteAdditionsFile(const std::string& homeDirectory, const std::string& songName,
                        SongAdditions additions, std::string_view songBytes) {
  additions.song = Sha256Hex(songBytes);
  WriteWholeFile(homeDirectory, homeDirectory + "/" + AdditionsFileName(songName),
                 FormatAdditions(additions), WholeFile::DataFile);
}

}  // namespace zd
