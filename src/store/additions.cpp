// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions file's text: statements read into plain values and written
// back, lines not taken kept as they stood.
#include "store/additions.h"

#include <charconv>

namespace zd {
namespace {

// Highest fingering number a statement may name. InsertFingeringAdditions uses it too, so shifting
// cannot create a number that Fingering would refuse on the next read.
constexpr int kLastFingering = 1000;

// Splits at runs of blanks and tabs; a line of nothing else gives no words. The words are views
// into the line, so they are valid only as long as its text is.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Trailing blanks leave end equal to at, and no empty word may come of that: callers judge a
    // statement by its word count.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole number made of digits only, within [low, high].
std::optional<int> Number(std::string_view text, int low, int high) {
  // Six digits at most keep the value at 999999 or below, so it fits an int and the range check
  // below sees the true number.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so "12x" is caught by comparing
  // end. It also takes a minus sign, which has to be refused separately.
  if (error != std::errc{} || end != text.data() + text.size() || text[0] == '-' ||
      text[0] == '+') {
    return std::nullopt;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool AllowedDenominator(int d) {
  return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32;
}

// "6/8" gives 6 beats of unit 8. Only the first slash divides, so in "3/4/4" the rest "4/4" is no
// number and the whole text is refused.
std::optional<Metre> ParseMetre(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto beats = Number(text.substr(0, slash), 1, 16);
  const auto unit = Number(text.substr(slash + 1), 1, 32);
  if (!beats || !unit || !AllowedDenominator(*unit)) return std::nullopt;
  return Metre{*beats, *unit};
}

// Sharps count up and flats down: "3#" gives 3, "2b" gives -2. No signs at all is written "0"
// alone; "0#" and "0b" fail the range 1 to 7.
std::optional<int> ParseKey(std::string_view text) {
  if (text == "0") return 0;
  if (text.size() != 2) return std::nullopt;
  const auto n = Number(text.substr(0, 1), 1, 7);
  if (!n) return std::nullopt;
  if (text[1] == '#') return *n;
  if (text[1] == 'b') return -*n;
  return std::nullopt;
}

std::optional<std::vector<WrittenLength>> ParseUpbeat(std::string_view text) {
  std::vector<WrittenLength> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t plus = text.find('+', at);
    // Without a further plus, plus is npos and the count is huge; substr cuts it to the end of the
    // text. An empty part, as after the last plus in "1/4+", fails in ParseWrittenLength and
    // refuses the whole upbeat.
    const auto part = ParseWrittenLength(text.substr(at, plus - at));
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (plus == std::string_view::npos) break;
    at = plus + 1;
  }
  return parts;
}

// Collects the result while ParseAdditions feeds it one line at a time. Each line that is not
// blank either changes a value or ends in Bad, which records the problem and copies the raw line,
// so that FormatAdditions can write it back.
struct Reader {
  ParsedAdditions result;

  void Bad(int line, std::string_view raw, std::string reason) {
    result.problems.push_back({line, std::move(reason)});
    result.additions.keptLines.emplace_back(raw);
  }

  // Whether a statement given twice is taken: the first one holds.
  bool First(int& where, int line, std::string_view raw) {
    // Zero means not given yet; otherwise it is the line that gave the statement. Callers ask only
    // after the whole statement has been checked, so a faulty line does not take the place of a
    // good one further down.
    if (where != 0) {
      Bad(line, raw, "schon in Zeile " + std::to_string(where) + " angegeben");
      return false;
    }
    where = line;
    return true;
  }

  void Fingering(int line, std::string_view raw, const std::vector<std::string_view>& w) {
    if (w.size() < 3) return Bad(line, raw, "unvollständig");
    const auto k = Number(w[1], 0, kLastFingering);
    if (!k) return Bad(line, raw, "Griffnummer außerhalb von 0 bis 1000");
    // This makes the entry even if the statement is refused below; ParseAdditions removes those
    // that stayed empty.
    FingeringAdditions& f = result.additions.fingerings[*k];
    const std::string_view word = w[2];
    const bool bare = w.size() == 3;
    if (word == "pause") {
      if (bare) return Bad(line, raw, "Pause ohne Länge");
      // Gathered apart from the entry, so one unknown length refuses the whole line and leaves no
      // half-read list behind.
      std::vector<WrittenLength> rests;
      for (std::size_t i = 3; i < w.size(); ++i) {
        const auto rest = ParseWrittenLength(w[i]);
        if (!rest) return Bad(line, raw, "unbekannte Pausenlänge");
        rests.push_back(*rest);
      }
      if (First(f.lines.rest, line, raw)) f.restsAfter = std::move(rests);
      return;
    }
    // Number 0 stands for the place before the first fingering. It can carry rests, but there is
    // no note there to dot, tie or give strings.
    if (*k == 0) return Bad(line, raw, "vor dem ersten Griff steht nur eine Pause");
    if (word == "punktiert" || word == "triole" || word == "bindung") {
      if (!bare) return Bad(line, raw, "zu viele Angaben");
      if (word == "punktiert" && First(f.lines.dotted, line, raw)) f.dotted = true;
      if (word == "triole" && First(f.lines.triplet, line, raw)) f.triplet = true;
      if (word == "bindung" && First(f.lines.tie, line, raw)) f.tie = true;
      return;
    }
    if (word == "saiten") {
      // Four to eight words are one to five numbers, which also keeps the index i - 3 inside the
      // array. Places not given stay 0: "griff 7 saiten 1 0 2" is stored as 1, 0, 2, 0, 0.
      if (w.size() < 4 || w.size() > 8) return Bad(line, raw, "ein bis fünf Saiten");
      std::array<int, 5> strings{};
      for (std::size_t i = 3; i < w.size(); ++i) {
        const auto s = Number(w[i], 0, 6);
        if (!s) return Bad(line, raw, "Saite außerhalb von 0 bis 6");
        strings[i - 3] = *s;
      }
      if (First(f.lines.strings, line, raw)) f.strings = strings;
      return;
    }
    Bad(line, raw, "unbekannte Angabe");
  }

  void Line(int line, std::string_view raw) {
    const std::vector<std::string_view> w = Words(raw);
    if (w.empty()) return;
    SongAdditions& a = result.additions;
    if (w[0] == "ziridavi-zusatz") {
      if (w.size() == 2 && w[1] == "1" && !result.headerSeen) {
        result.headerSeen = true;
        return;
      }
      return Bad(line, raw, "unbekannte Fassung");
    }
    // Has to come before the word count check, since fingering statements have three words or more
    // and all the remaining ones exactly two.
    if (w[0] == "griff") return Fingering(line, raw, w);
    if (w.size() != 2) return Bad(line, raw, "unbekannte Angabe");
    if (w[0] == "lied") {
      // Only lower-case hexadecimal digits count, 64 of them. The text is stored as it stands and
      // not compared with the song here.
      const bool hex =
          w[1].size() == 64 && w[1].find_first_not_of("0123456789abcdef") == std::string_view::npos;
      if (!hex || !a.song.empty()) return Bad(line, raw, "Prüfsumme des Liedes unlesbar");
      a.song = std::string(w[1]);
      return;
    }
    if (w[0] == "takt") {
      const auto metre = ParseMetre(w[1]);
      if (!metre) return Bad(line, raw, "Takt außerhalb von 1/1 bis 16/32");
      a.metre = *metre;
      return;
    }
    if (w[0] == "vorzeichen") {
      const auto key = ParseKey(w[1]);
      if (!key) return Bad(line, raw, "Vorzeichen außerhalb von 7b bis 7#");
      a.keyFifths = *key;
      return;
    }
    if (w[0] == "auftakt") {
      const auto upbeat = ParseUpbeat(w[1]);
      if (!upbeat) return Bad(line, raw, "unbekannte Auftaktlänge");
      a.upbeat = *upbeat;
      a.upbeatLine = line;
      return;
    }
    Bad(line, raw, "unbekannte Angabe");
  }
};

// Of returns a reference, so the answer for a fingering without an entry needs an object that
// outlives the call.
const FingeringAdditions kNoAdditions{};

void Lengths(std::string& out, const std::vector<WrittenLength>& lengths) {
  for (const WrittenLength& length : lengths) out += " " + WrittenLengthText(length);
}

}  // namespace

// Takes "1/" and a denominator, with a dot at the end if dotted: "1/8." loses its dot first and is
// then read as 1/8 with dotted set.
std::optional<WrittenLength> ParseWrittenLength(std::string_view text) {
  WrittenLength length;
  if (!text.empty() && text.back() == '.') {
    length.dotted = true;
    text.remove_suffix(1);
  }
  if (text.size() < 3 || text.substr(0, 2) != "1/") return std::nullopt;
  const auto d = Number(text.substr(2), 1, 32);
  if (!d || !AllowedDenominator(*d)) return std::nullopt;
  // A dotted 32nd would need a 64th, which no duration of the song has.
  if (length.dotted && *d == 32) return std::nullopt;
  length.denominator = *d;
  return length;
}

std::string WrittenLengthText(const WrittenLength& length) {
  return "1/" + std::to_string(length.denominator) + (length.dotted ? "." : "");
}

std::string MetreText(const Metre& metre) {
  return std::to_string(metre.beats) + "/" + std::to_string(metre.beatUnit);
}

std::string KeySignatureText(int fifths) {
  if (fifths == 0) return "0";
  return fifths > 0 ? std::to_string(fifths) + "#" : std::to_string(-fifths) + "b";
}

std::string UpbeatText(const std::vector<WrittenLength>& upbeat) {
  std::string text;
  for (const WrittenLength& part : upbeat) {
    if (!text.empty()) text += "+";
    text += WrittenLengthText(part);
  }
  return text;
}

// The song checksum does not count: additions that hold nothing else are empty. Kept lines do
// count, since they are text that would be lost if the additions were dropped.
bool SongAdditions::Empty() const {
  if (metre != Metre{} || keyFifths != 0 || !upbeat.empty() || !keptLines.empty()) return false;
  for (const auto& [k, f] : fingerings) {
    if (!f.Empty()) return false;
  }
  return true;
}

const FingeringAdditions& SongAdditions::Of(int k) const {
  const auto it = fingerings.find(k);
  return it == fingerings.end() ? kNoAdditions : it->second;
}

// Leaves out song and upbeatLine, which do not change the music. Entries that say nothing are
// filtered out on both sides first, so an empty entry equals a missing one.
bool SongAdditions::SameMusic(const SongAdditions& other) const {
  if (metre != other.metre || keyFifths != other.keyFifths || upbeat != other.upbeat ||
      keptLines != other.keptLines) {
    return false;
  }
  auto nonEmpty = [](const SongAdditions& a) {
    std::map<int, FingeringAdditions> kept;
    for (const auto& [k, f] : a.fingerings) {
      if (!f.Empty()) kept[k] = f;
    }
    return kept;
  };
  return nonEmpty(*this) == nonEmpty(other);
}

ParsedAdditions ParseAdditions(std::string_view text) {
  Reader reader;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Lines may end in CR LF; without this the carriage return would stick to the last word and
    // make it unknown. Kept lines lose it as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    reader.Line(number, line);
    // Steps over the line feed. After a last line without one this lies past the end, which ends
    // the loop too.
    at = end + 1;
  }
  // Statements that say nothing are not kept as fingerings.
  auto& fingerings = reader.result.additions.fingerings;
  for (auto it = fingerings.begin(); it != fingerings.end();) {
    it = it->second.Empty() ? fingerings.erase(it) : std::next(it);
  }
  // The result is a member of a local object, which the language does not move by itself on
  // return; without std::move it would be copied.
  return std::move(reader.result);
}

// Writes what ParseAdditions reads, in a fixed order and with default values left out. Kept lines
// go last, so the second of two equal statements again comes after the one that was taken and is
// kept again.
std::string FormatAdditions(const SongAdditions& a) {
  std::string out = std::string(kAdditionsHeader) + "\n";
  if (!a.song.empty()) out += "lied " + a.song + "\n";
  if (a.metre != Metre{}) out += "takt " + MetreText(a.metre) + "\n";
  if (a.keyFifths != 0) out += "vorzeichen " + KeySignatureText(a.keyFifths) + "\n";
  if (!a.upbeat.empty()) out += "auftakt " + UpbeatText(a.upbeat) + "\n";
  for (const auto& [k, f] : a.fingerings) {
    const std::string griff = "griff " + std::to_string(k);
    if (f.dotted) out += griff + " punktiert\n";
    if (f.triplet) out += griff + " triole\n";
    if (f.tie) out += griff + " bindung\n";
    if (!f.restsAfter.empty()) {
      out += griff + " pause";
      Lengths(out, f.restsAfter);
      out += "\n";
    }
    if (f.HasStrings()) {
      // Trailing zeros are dropped, since the reader fills them in: 1, 0, 2, 0, 0 becomes "saiten
      // 1 0 2". Stopping at index 0 leaves at least one number, which the reader demands.
      int last = 4;
      while (last > 0 && f.strings[static_cast<std::size_t>(last)] == 0) --last;
      out += griff + " saiten";
      for (int i = 0; i <= last; ++i)
        out += " " + std::to_string(f.strings[static_cast<std::size_t>(i)]);
      out += "\n";
    }
  }
  for (const std::string& line : a.keptLines) out += line + "\n";
  return out;
}

// Follows the removal of fingering k: its entry goes, rests included, and higher ones move down by
// one. Removing 2 from entries 0, 2, 3 and 5 leaves 0, 2 and 4. Entry 0 is never removed, as it
// belongs to the start of the song.
void RemoveFingeringAdditions(SongAdditions& additions, int k) {
  if (k < 1) return;
  std::map<int, FingeringAdditions> moved;
  for (auto& [n, f] : additions.fingerings) {
    if (n < k) moved[n] = std::move(f);
    if (n > k) moved[n - 1] = std::move(f);
  }
  additions.fingerings = std::move(moved);
}

// Makes room for a new fingering k, which starts without additions. Inserting at 2 turns entries
// 1, 2 and 3 into 1, 3 and 4. An entry pushed beyond kLastFingering is dropped.
void InsertFingeringAdditions(SongAdditions& additions, int k) {
  if (k < 1) return;
  // Shifting within the same map could overwrite a neighbour not yet moved, so the entries go into
  // a new map that then replaces the old one.
  std::map<int, FingeringAdditions> moved;
  for (auto& [n, f] : additions.fingerings) {
    if (n < k) {
      moved[n] = std::move(f);
    } else if (n + 1 <= kLastFingering) {
      moved[n + 1] = std::move(f);
    }
  }
  additions.fingerings = std::move(moved);
}

}  // namespace zd
