// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song's additions ("NAME.zus" beside "NAME.git") as plain values: what
// the 36-byte fingering records cannot hold (metre, key signature, upbeat,
// dotted notes, triplets, ties, rests, the strings chosen by hand), and the
// text form of the file, read and written. No files here: those are in
// store/additions_file.h; what the values mean as music is in music/.
//
// The file is UTF-8 text, one statement per line, words separated by
// blanks, lines in any order:
//
//   ziridavi-zusatz 1
//   lied <64 lowercase hex digits, the SHA-256 of the song file's bytes>
//   takt N/D              N 1..16, D 1, 2, 4, 8, 16 or 32
//   vorzeichen 0 | 1#..7# | 1b..7b
//   auftakt 1/4[+1/8...]  the first bar is an upbeat of this length
//   griff N punktiert
//   griff N triole
//   griff N bindung
//   griff N pause 1/4 [1/8.] ...    (N = 0: before the first fingering)
//   griff N saiten S1 .. S5         1 = high e .. 6 = low E, 0 = chosen
//
// A line the program does not know, or cannot take (a number out of range),
// is reported with its number and kept as it stands on every save.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

inline constexpr const char* kAdditionsHeader = "ziridavi-zusatz 1";
inline constexpr const char* kAdditionsExtension = ".zus";
// Where an additions file that no longer matches its song is kept before
// the song is saved over it.
inline constexpr const char* kUnmatchedAdditionsExtension = ".zus.alt";

// A written length: the denominator-th part of a whole note (1..32), maybe
// dotted (× 3/2). Text "1/8" or "1/8.".
struct WrittenLength {
  int denominator = 4;
  bool dotted = false;
  bool operator==(const WrittenLength&) const = default;
};

// The metre N/D.
struct Metre {
  int beats = 4;     // 1..16
  int beatUnit = 4;  // 1, 2, 4, 8, 16, 32
  bool operator==(const Metre&) const = default;
};

// Where each statement of a fingering stood in the file (line numbers from
// 1, 0 = not from the file), so that checks made later against the song
// (a rest longer than a bar, a triplet without its group, a string that
// cannot sound a note) can name the line.
struct StatementLines {
  int dotted = 0;
  int triplet = 0;
  int tie = 0;
  int rest = 0;
  int strings = 0;
  bool operator==(const StatementLines&) const = default;
};

// What the additions say about one fingering (fingering 0: only rests,
// those before the first fingering).
struct FingeringAdditions {
  bool dotted = false;                    // "punktiert": × 3/2
  bool triplet = false;                   // "triole": × 2/3
  bool tie = false;                       // "bindung": held into the next
  std::vector<WrittenLength> restsAfter;  // "pause": silence after it
  std::array<int, 5> strings{};           // "saiten": per note 1..6, 0 = chosen
  StatementLines lines;                   // where they stood; not compared
  bool HasStrings() const {
    for (int s : strings) {
      if (s != 0) return true;
    }
    return false;
  }
  bool Empty() const { return !dotted && !triplet && !tie && restsAfter.empty() && !HasStrings(); }
  bool operator==(const FingeringAdditions& other) const {
    return dotted == other.dotted && triplet == other.triplet && tie == other.tie &&
           restsAfter == other.restsAfter && strings == other.strings;
  }
};

// The whole additions of a song.
struct SongAdditions {
  std::string song;                              // "lied": the SHA-256 (hex) of the song file
  Metre metre;                                   // "takt", 4/4 when not given
  int keyFifths = 0;                             // "vorzeichen": +n sharps, -n flats
  std::vector<WrittenLength> upbeat;             // "auftakt": its parts, none = no upbeat
  int upbeatLine = 0;                            // where "auftakt" stood
  std::map<int, FingeringAdditions> fingerings;  // by fingering number, 0..1000
  std::vector<std::string> keptLines;            // lines not taken, as they stood

  // Nothing said beyond the defaults: such additions change nothing.
  bool Empty() const;
  // The additions of fingering k, or empty ones.
  const FingeringAdditions& Of(int k) const;
  // Equal in everything but the song value and the line numbers.
  bool SameMusic(const SongAdditions& other) const;
};

// A line the program could not take, reported once: its number (from 1)
// and why, in German.
struct AdditionsProblem {
  int line = 0;
  std::string reason;
  bool operator==(const AdditionsProblem&) const = default;
};

struct ParsedAdditions {
  SongAdditions additions;
  bool headerSeen = false;  // "ziridavi-zusatz 1" was there
  std::vector<AdditionsProblem> problems;
};

// Reads the text of an additions file. Lines end at "\n" (a "\r" before it
// is dropped); blank lines are skipped and not kept; every other line that
// is not taken is reported and kept as it stands.
ParsedAdditions ParseAdditions(std::string_view text);

// The text of an additions file: the header, "lied", the song-wide
// statements that differ from the defaults, the fingerings' statements in
// the order of their numbers, then the kept lines as they stood.
std::string FormatAdditions(const SongAdditions& additions);

// "1/8", "1/4." and back; nullopt for anything else.
std::optional<WrittenLength> ParseWrittenLength(std::string_view text);
std::string WrittenLengthText(const WrittenLength& length);

// The song-wide values as the file writes them ("3/4", "2#", "1/4+1/8").
std::string MetreText(const Metre& metre);
std::string KeySignatureText(int fifths);
std::string UpbeatText(const std::vector<WrittenLength>& upbeat);

// Renumbering for the editor's inserting and deleting of fingerings:
// fingering k's statements go (their own rests and strings with them),
// those behind it move one up; or a fingering is inserted at k and those
// from k on move one down. The rests before the first fingering (0) stay.
void RemoveFingeringAdditions(SongAdditions& additions, int k);
void InsertFingeringAdditions(SongAdditions& additions, int k);

}  // namespace zd
