// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/import_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "import/midi_reader.h"
#include "import/musicxml_reader.h"
#include "import/mxl_archive.h"
#include "import/song_from_score.h"
#include "music/fretboard.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/additions.h"
#include "store/data_files.h"
#include "store/fingering_table.h"
#include "store/home_lock.h"
#include "store/record_files.h"
#include "store/sha256.h"
#include "store/song_names.h"
#include "store/tuning_file.h"

namespace zd::import {
namespace {

// 16 MiB, 16777216 bytes; a file of exactly this size is still read.
constexpr std::size_t kLargestFile = 16u << 20;
constexpr int kNameWidth = 8;
constexpr int kTextWidth = 40;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The extension in lower case with its dot, so "x/Lied.MID" gives ".mid". A dot before the last
// slash belongs to a folder: "a.b/lied" gives "".
std::string Extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(path.substr(dot));
}

// Cuts at the last dot only, so "x/lied.alt.mid" gives "lied.alt". A name such as ".mid" gives an
// empty stem, which NameFromTitle later turns into "import".
std::string Stem(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Sets *error on each failure, so error must not be null. Kind and size are checked before the
// file is opened: opening a named pipe could block, and an oversized file is turned away without
// being loaded. stat follows links, so a link to a regular file is accepted.
bool ReadFile(const std::string& path, std::string& bytes, std::string* error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    *error = path + ": Datei gibt es nicht";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = path + ": keine gewöhnliche Datei";
    return false;
  }
  if (static_cast<std::size_t>(info.st_size) > kLargestFile) {
    *error = path + ": zu groß für ein Lied";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": nicht lesbar";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Strips carriage returns and blanks at the end and blanks and tabs at the start, so that the
// prefix tests of the callers also work on indented text and CRLF line ends. Blank lines stay in
// the result as empty strings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
  }
  return lines;
}

// The statements our own export carried, where they belong to these very
// fingerings: their "lied" names the bytes the song file will have.
bool TakeCarriedAdditions(const std::string& carried, const std::string& songBytes,
                          std::vector<std::string>& statements) {
  const std::vector<std::string> lines = Lines(carried);
  std::string lied;
  std::vector<std::string> rest;
  for (const std::string& line : lines) {
    if (line.rfind("lied ", 0) == 0) {
      lied = line.substr(5);
    } else if (!line.empty() && line.rfind("ziridavi-zusatz", 0) != 0) {
      rest.push_back(line);
    }
  }
  // Text without a "lied" line leaves lied empty, which equals no hash, and is refused too. On
  // refusal statements stays untouched, so the caller keeps the ones it already had.
  if (lied != Sha256Hex(songBytes)) return false;
  statements = rest;
  return true;
}

// The extension alone picks the reader; the bytes are not examined for it. Whatever is neither
// MIDI nor .mxl goes to the MusicXML reader, which then has to refuse what it cannot read.
ReadResult ReadScore(const std::string& path, const std::string& bytes,
                     const ImportChoice& choice) {
  const std::string extension = Extension(path);
  if (extension == ".mid" || extension == ".midi") return ReadMidi(bytes, choice);
  if (extension == ".mxl") {
    const Unpacked unpacked = UnpackMxl(bytes, kLargestDocument);
    if (!unpacked.ok) return ReadResult{false, {}, unpacked.error};
    return ReadMusicXml(unpacked.document, choice);
  }
  return ReadMusicXml(bytes, choice);
}

// The archive's entries of that name, live or not.
bool Listed(const std::string& home, const std::string& name) {
  RecordFile archive = OpenArchiveFile(home, kArchiveFile.base);
  bool listed = false;
  ForEachRecord(archive, [&](long long, std::string_view record) {
    // The name goes through TextField at the field's width so that both sides have the same form;
    // a short name compared bare could miss its own entry.
    if (ArchiveEntry::Decode(record).songName == TextField(name, kNameWidth)) listed = true;
    return !listed;
  });
  return listed;
}

std::string PathOf(const std::string& home, const std::string& name, const std::string& extension) {
  return home + "/" + SongName(name).FileName(extension);
}

// Unlike ReadFile it reports no reason: for LeftByAnImport a missing file is an ordinary answer,
// not an error.
bool ReadIfThere(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// What an import cut short leaves: a song file with its additions file but
// no archive entry.
bool LeftByAnImport(const std::string& home, const std::string& name) {
  std::string song;
  std::string additions;
  if (!ReadIfThere(PathOf(home, name, kSongFile.extension), song) ||
      !ReadIfThere(PathOf(home, name, ".zus"), additions))
    return false;
  // The first "lied" line decides. Its hash must fit the song file as it is now, so a song changed
  // since, or one with an archive entry, does not count as a leftover and will not be replaced.
  for (const std::string& line : Lines(additions)) {
    if (line.rfind("lied ", 0) == 0)
      return line.substr(5) == Sha256Hex(song) && !Listed(home, name);
  }
  return false;
}

// The song file the fingerings make, as a save writes a new song.
std::string SongBytes(const std::vector<FingeringEntry>& fingerings) {
  // Fingerings count from 1, so the table starts with one unused entry at index 0; the count
  // passed on leaves it out.
  std::vector<FingeringEntry> table(1);
  table.insert(table.end(), fingerings.begin(), fingerings.end());
  return SongFileOf(table, static_cast<int>(fingerings.size()));
}

// Compares the open strings without a capo; element s - 1 of the list belongs to string s. A list
// that does not hold six strings matches no tuning, and all six keys must agree.
std::optional<tab::Tuning> TuningOf(const std::vector<int>& openStrings) {
  for (tab::Tuning t : tab::kTunings) {
    bool same = openStrings.size() == 6;
    for (int s = 1; s <= 6 && same; ++s) {
      same = tab::SoundingKeyAt({t, 0}, s, 0) == openStrings[static_cast<std::size_t>(s - 1)];
    }
    if (same) return t;
  }
  return std::nullopt;
}

}  // namespace

// Makes a song name of at most 8 lower-case ASCII letters and digits. "Für Elise" becomes
// "fuerelis": ü gives two letters, the blank is dropped, and the loop stops at the eighth
// character.
std::string NameFromTitle(const std::string& title) {
  static const std::pair<const char*, const char*> spelled[] = {
      {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "ae"}, {"Ö", "oe"}, {"Ü", "ue"}, {"ß", "ss"}};
  std::string name;
  for (std::size_t i = 0; i < title.size() && name.size() < kNameWidth;) {
    bool done = false;
    for (const auto& [from, to] : spelled) {
      // The spelled letters take more than one byte in UTF-8, so they are matched whole before the
      // single-byte step below, which would drop their bytes one by one.
      if (title.compare(i, std::string_view(from).size(), from) == 0) {
        name += to;
        i += std::string_view(from).size();
        done = true;
        break;
      }
    }
    if (done) continue;
    const auto c = static_cast<unsigned char>(title[i++]);
    if (std::isalnum(c) && c < 0x80) name += static_cast<char>(std::tolower(c));
  }
  // A two-letter spelling can overshoot: seven letters followed by ä make nine characters, and the
  // last is cut off.
  if (name.size() > kNameWidth) name.resize(kNameWidth);
  return name.empty() ? "import" : name;
}

// Reads and checks the file and the name before taking the lock, so a bad request never touches
// the home directory. From there the order of the writes matters, because the archive entry marks
// the import as complete. exitCode is set to 0 only at the very end; each early return leaves an
// error text instead.
ImportOutcome RunImport(const std::string& home, const ImportRequest& request) {
  ImportOutcome outcome;
  std::string bytes;
  if (!ReadFile(request.file, bytes, &outcome.error)) return outcome;
  const ReadResult read = ReadScore(request.file, bytes, request.choice);
  if (!read.ok) {
    outcome.error = request.file + ": " + read.error;
    return outcome;
  }
  const ImportedScore& score = read.score;

  bool lossless = true;
  const std::string utf8Name =
      request.name.empty() ? NameFromTitle(score.title.empty() ? Stem(request.file) : score.title)
                           : request.name;
  // The length is checked after conversion, where each character is one byte: "Grüße" counts 5,
  // though it takes 7 bytes in UTF-8. A character that code page 437 lacks makes the name
  // unusable, not merely altered.
  const std::string name = Cp437(utf8Name, &lossless);
  if (!lossless || name.size() > kNameWidth || !UsableSongName(name)) {
    outcome.error = "\"" + utf8Name +
                    "\" kann kein Liedname sein (bis 8 Zeichen, keine Leerzeichen, kein / oder ..)";
    outcome.exitCode = 2;
    return outcome;
  }
  std::string text = Cp437(request.text.empty() ? score.title : request.text);
  if (text.size() > kTextWidth) {
    // Cut in code page 437, one byte per character, so no character can be split.
    text.resize(kTextWidth);
    outcome.lines.push_back("Text auf 40 Zeichen gekürzt");
  }

  // Held until the function returns, so that reading the tuning, testing whether the name is taken
  // and all the writes form one step towards other holders of the lock.
  const std::shared_ptr<void> lock = LockHomeDirectory(home);
  if (!lock) {
    outcome.error = kHomeDirectoryInUse;
    while (!outcome.error.empty() && outcome.error.back() == '\n') outcome.error.pop_back();
    return outcome;
  }
  try {
    // The folder's own choice applies unless the request asks for the file's tuning and that
    // tuning is a known one. It must be settled here, since SongOf places the notes by it.
    tab::TuningChoice tuning = tab::ReadTuningChoice(home);
    if (request.tuning) {
      const std::optional<tab::Tuning> fileTuning = TuningOf(score.openStrings);
      if (score.openStrings.empty()) {
        outcome.lines.push_back("die Datei nennt keine Stimmung: stimmung.gat bleibt");
      } else if (!fileTuning) {
        outcome.lines.push_back(
            "die Stimmung der Datei kennt das Programm nicht: stimmung.gat bleibt");
      } else {
        // A capo beyond the supported range is brought to the nearest end of it, so the stored
        // choice stays within 0 to kHighestCapo.
        tuning = {*fileTuning, std::clamp(score.capo, 0, tab::kHighestCapo)};
        tab::WriteTuningChoice(home, tuning);
        outcome.lines.push_back(
            "Stimmung " + std::string(tab::TuningName(tuning.tuning)) +
            (tuning.capo > 0 ? ", Kapodaster im " + std::to_string(tuning.capo) + ". Bund" : "") +
            " in stimmung.gat");
      }
    }
    ImportedSong song = SongOf(score, tuning);
    if (!song.ok) {
      outcome.error = request.file + ": " + song.error;
      return outcome;
    }
    // The carried statements are tested against the fingerings just made, not against the source
    // file: another tuning can give other fingerings and so another hash. Then the statements from
    // SongOf remain, and the user is told.
    if (!score.additions.empty() &&
        !TakeCarriedAdditions(score.additions, SongBytes(song.fingerings), song.statements)) {
      song.changes.push_back(
          "Zusatzangaben der Datei passen nicht zu ihren Noten: aus den Noten bestimmt");
    }

    // A song of that name is not replaced, unless an import cut short left it.
    RecordFile existing = OpenSongFile(home, name, Access::ReadOnly);
    // Only a file that holds records counts as taken; a missing or empty one does not block the
    // name.
    const bool taken = existing.Count() > 0;
    existing.Close();
    if (taken && !LeftByAnImport(home, name)) {
      outcome.error = "Lied " + Cp437ToUtf8(name) + " gibt es schon (" +
                      SongName(name).FileName(kSongFile.extension) +
                      " hat Griffe): nichts geschrieben";
      return outcome;
    }

    // The additions first, naming the song file to come; then the song
    // file; the archive entry last. A crash before the song file leaves
    // additions without a song, one after it a pair that no entry names:
    // either is replaced by the next import of the name.
    const std::string songBytes = SongBytes(song.fingerings);
    std::string statements;
    for (const std::string& s : song.statements) statements += s + "\n";
    // In the form every save of the suite writes them.
    SongAdditions parsed = ParseAdditions(statements).additions;
    // Set after parsing, so this hash is the one that is written. It must match the bytes
    // SaveSongNotes writes below; otherwise LeftByAnImport could not recognise the pair after a
    // crash.
    parsed.song = Sha256Hex(songBytes);
    const std::string additions = FormatAdditions(parsed);
    WriteWholeFile(home, PathOf(home, name, ".zus"), additions, WholeFile::DataFile);
    // What a crash left is replaced whole, not overwritten record by record
    // as a shorter song would be.
    if (taken) ::unlink(PathOf(home, name, kSongFile.extension).c_str());
    SongInMemory memory(home, name);
    EnsureFingeringTable(memory);
    // Fingering k of the list goes to table index k + 1, since index 0 is unused; the table must
    // have been set up first.
    for (std::size_t k = 0; k < song.fingerings.size(); ++k)
      memory.fingeringTable[k + 1] = song.fingerings[k];
    SaveSongNotes(memory);

    if (request.speed && score.tempo > 0) {
      // Rounded to the nearest whole number, then kept within 1 to 1000: 119.6 gives 120, and 0.3
      // rounds to 0 and becomes 1.
      const int speed = std::clamp(static_cast<int>(score.tempo + 0.5), 1, 1000);
      RecordFile file = OpenSpeedFile(home, kSpeedFile.base);
      SpeedRecord record;
      record.speedText = " " + std::to_string(speed);
      file.Write(1, record.Encode());
      outcome.lines.push_back("Spielgeschwindigkeit " + std::to_string(speed) + " in speed.gat");
    }

    // The archive entry last: until it is there, the song is not in the archive.
    if (!Listed(home, name)) {
      RecordFile archive = OpenArchiveFile(home, kArchiveFile.base);
      // Appends one past the last record. Only name and text are set; anything else in the entry
      // goes back as it was decoded.
      const long long k = archive.Count() + 1;
      ArchiveEntry entry = ArchiveEntry::Decode(archive.Read(k));
      entry.songName = name;
      entry.songText = text;
      archive.Write(k, entry.Encode());
      archive.Close();
    }
    // The remarks on the song itself go in front of the lines gathered so far about text, tuning
    // and speed.
    outcome.lines.insert(outcome.lines.begin(), song.changes.begin(), song.changes.end());
    outcome.lines.push_back("Lied " + Cp437ToUtf8(name) + " (\"" + Cp437ToUtf8(text) + "\") mit " +
                            std::to_string(song.fingerings.size()) + " Griffen aufgenommen: " +
                            SongName(name).FileName(kSongFile.extension) + ", " +
                            SongName(name).FileName(".zus"));
    outcome.exitCode = 0;
  } catch (const RunTimeError& e) {
    // Nothing is rolled back here: files written before the error stay, and a song and additions
    // pair without an entry is recognised by the next import of that name.
    outcome.error = "Fehlercode " + std::to_string(e.number) + ": nichts ins Archiv aufgenommen";
    outcome.exitCode = 1;
  }
  return outcome;
}

}  // namespace zd::import
