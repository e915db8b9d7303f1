// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/midi_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace zd::import {
namespace {

// Turns the bytes of a MIDI file into one channel's notes on the song's tick grid. A
// bounds-checked cursor walks the header and then the tracks; each track yields raw notes in file
// time, while tempo, metre, key and name go into one record shared by all tracks. Only when every
// track is read is a channel chosen, because programs and notes of one channel may lie in
// different tracks. The chosen notes are then quantised, spelled and sorted by onset, and what was
// altered is noted for the user.
constexpr std::size_t kLargestFile = 16u << 20;
// Counted over all tracks and channels together, before a channel is chosen, so a large file can
// be refused for notes the song would not have used.
constexpr std::size_t kMostNotes = 20000;

// A cursor over bytes it does not own; the data must outlive it and the views Take returns. at_
// never passes the end, so the subtraction in Has cannot wrap. Reading past the end gives zeros or
// a shorter view instead of failing, so callers check Has where the difference matters.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  bool Has(std::size_t n) const { return data_.size() - at_ >= n; }
  std::size_t At() const { return at_; }
  void Skip(std::size_t n) { at_ = std::min(data_.size(), at_ + n); }
  unsigned Byte() { return Has(1) ? static_cast<unsigned char>(data_[at_++]) : 0; }
  unsigned long Big(int n) {
    unsigned long v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // A variable-length quantity: at most four bytes.
  std::optional<unsigned long> Vlq() {
    // Seven bits per byte, high bit set while more follow: 0x83 0x60 gives (3 << 7) | 0x60 = 480.
    // Input that ends early, or a fourth byte that still announces another, gives nullopt.
    unsigned long v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return std::nullopt;
      const unsigned b = Byte();
      v = (v << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    return std::nullopt;
  }
  std::string_view Take(std::size_t n) {
    const std::size_t k = std::min(n, data_.size() - at_);
    const std::string_view part = data_.substr(at_, k);
    at_ += k;
    return part;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

// Times are in the file's own units, counted from the start of the track; key is the sounding MIDI
// key and channel is 0-based.
struct RawNote {
  unsigned long start = 0;
  unsigned long end = 0;
  int key = 0;
  int channel = 0;
};

struct Track {
  std::vector<RawNote> notes;
  std::array<int, 16> program{};  // 1-based, 0 none
};

// Filled across all tracks in file order: the first tempo, metre, key and non-empty name stay, and
// a later different metre or key only sets its flag.
struct Meta {
  bool haveTempo = false;
  double tempo = 0;
  bool haveTime = false;
  int beats = 4;
  int beatType = 4;
  bool haveKey = false;
  int fifths = 0;
  bool metreChanged = false;
  bool keyChanged = false;
  std::string name;
};

// Walks the events of one track, adding up delta times from zero. Input that breaks off ends the
// loop and keeps the notes completed so far; only a data byte before any status, or too many
// notes, returns false with an error. A note is stored when it ends, so one still sounding at the
// end of the track is dropped.
bool ReadTrack(std::string_view chunk, Track& track, Meta& meta, std::size_t& noteCount,
               std::string* error) {
  Bytes in(chunk);
  unsigned long time = 0;
  unsigned status = 0;
  // A list per key, since the same key may be struck again before its first note has ended.
  std::map<std::pair<int, int>, std::vector<unsigned long>> sounding;  // (channel, key) -> starts
  while (in.Has(1)) {
    const auto delta = in.Vlq();
    if (!delta) break;
    time += *delta;
    unsigned first = in.Byte();
    if (first == 0xFF) {
      const unsigned type = in.Byte();
      const auto length = in.Vlq();
      if (!length) break;
      const std::string_view data = in.Take(*length);
      if (type == 0x2F) break;
      if (type == 0x51 && data.size() == 3 && !meta.haveTempo) {
        // Microseconds per quarter note in three bytes, highest first: 07 A1 20 is 500000, and
        // 60e6 / 500000 gives 120 quarters per minute.
        const unsigned long perQuarter = (static_cast<unsigned char>(data[0]) << 16) |
                                         (static_cast<unsigned char>(data[1]) << 8) |
                                         static_cast<unsigned char>(data[2]);
        if (perQuarter > 0) {
          meta.tempo = 60e6 / static_cast<double>(perQuarter);
          meta.haveTempo = true;
        }
      } else if (type == 0x58 && data.size() >= 2) {
        const int beats = static_cast<unsigned char>(data[0]);
        const int power = static_cast<unsigned char>(data[1]);
        // The denominator is stored as a power of two: 3 means 1 << 3 = 8. From 8 upwards it
        // becomes 0, which ReadMidi takes as no usable metre and keeps 4/4.
        const int beatType = power < 8 ? 1 << power : 0;
        if (!meta.haveTime) {
          meta.beats = beats;
          meta.beatType = beatType;
          meta.haveTime = true;
        } else if (beats != meta.beats || beatType != meta.beatType) {
          meta.metreChanged = true;
        }
      } else if (type == 0x59 && data.size() >= 1) {
        // The count is signed, negative for flats: byte 0xFD is -3, three flats.
        const int fifths = static_cast<signed char>(data[0]);
        if (!meta.haveKey) {
          meta.fifths = fifths;
          meta.haveKey = true;
        } else if (fifths != meta.fifths) {
          meta.keyChanged = true;
        }
      } else if (type == 0x03 && meta.name.empty()) {
        meta.name = std::string(data);
      }
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      const auto length = in.Vlq();
      if (!length) break;
      in.Skip(*length);
      continue;
    }
    unsigned data1 = 0;
    if (first & 0x80) {
      status = first;
      data1 = in.Byte();
    } else {
      // Running status: a byte below 0x80 here is already the first data byte of another event of
      // the last kind, so there must have been a status before it.
      if (status == 0) {
        *error = "MIDI-Datei beschädigt (Daten ohne Status)";
        return false;
      }
      data1 = first;
    }
    const unsigned kind = status & 0xF0;
    const int channel = static_cast<int>(status & 0x0F);
    // Program change and channel pressure carry one data byte, the other channel messages two; a
    // wrong count here would shift every event after it.
    const bool twoBytes = kind != 0xC0 && kind != 0xD0;
    const unsigned data2 = twoBytes ? in.Byte() : 0;
    if (kind == 0xC0) {
      if (track.program[static_cast<std::size_t>(channel)] == 0)
        track.program[static_cast<std::size_t>(channel)] = static_cast<int>(data1) + 1;
    } else if (kind == 0x90 && data2 > 0) {
      // A note-on with velocity 0 does not come here: it counts as a note-off below.
      sounding[{channel, static_cast<int>(data1)}].push_back(time);
    } else if (kind == 0x80 || (kind == 0x90 && data2 == 0)) {
      auto& starts = sounding[{channel, static_cast<int>(data1)}];
      if (!starts.empty()) {
        if (++noteCount > kMostNotes) {
          *error = "mehr als " + std::to_string(kMostNotes) + " Noten: kein Lied";
          return false;
        }
        // An ending closes the oldest open start of its key, so overlapping strikes are paired in
        // the order they began. An ending without a start is ignored.
        track.notes.push_back({starts.front(), time, static_cast<int>(data1), channel});
        starts.erase(starts.begin());
      }
    }
  }
  return true;
}

// The nearest point of the grids of 1/32 notes and of triplet eighths.
long long Quantised(unsigned long time, unsigned long perQuarter) {
  // A quarter is 48 ticks, a 1/32 is 6 and a triplet eighth 16. With 480 units per quarter, time
  // 160 is 16 ticks: the 1/32 grid offers 18, the triplet grid 16, so 16 wins. At equal distance
  // the 1/32 grid wins. perQuarter must not be 0, which ReadMidi checks first.
  const double quarters = static_cast<double>(time) / static_cast<double>(perQuarter);
  const double ticks = quarters * kTicksPerWhole / 4;
  const double onThirtySeconds = std::round(ticks / 6) * 6;
  const double onTriplets = std::round(ticks / 16) * 16;
  return static_cast<long long>(std::fabs(onThirtySeconds - ticks) <= std::fabs(onTriplets - ticks)
                                    ? onThirtySeconds
                                    : onTriplets);
}

}  // namespace

ReadResult ReadMidi(std::string_view bytes, const ImportChoice& choice) {
  ReadResult result;
  if (bytes.size() > kLargestFile) {
    result.error = "Datei zu groß für ein Lied";
    return result;
  }
  Bytes in(bytes);
  if (in.Take(4) != "MThd" || in.Big(4) < 6) {
    result.error = "keine MIDI-Datei (MThd fehlt)";
    return result;
  }
  const unsigned long format = in.Big(2);
  const unsigned long tracks = in.Big(2);
  const unsigned long division = in.Big(2);
  if (format > 1) {
    result.error = "MIDI-Format " + std::to_string(format) + " wird nicht gelesen (nur 0 und 1)";
    return result;
  }
  // With the top bit set the division counts frames of a second, not units of a quarter, so no
  // note values could be derived. Zero would be a divisor in Quantised.
  if ((division & 0x8000) != 0 || division == 0) {
    result.error = "MIDI-Datei mit SMPTE-Zeit wird nicht gelesen";
    return result;
  }
  Meta meta;
  std::vector<Track> read;
  std::size_t noteCount = 0;
  for (unsigned long t = 0; t < tracks && in.Has(8); ++t) {
    const std::string_view id = in.Take(4);
    const unsigned long length = in.Big(4);
    const std::string_view chunk = in.Take(length);
    if (id != "MTrk") continue;
    Track track;
    // The tracks run side by side, each from time 0, but meta and noteCount are carried from one
    // to the next.
    if (!ReadTrack(chunk, track, meta, noteCount, &result.error)) return result;
    read.push_back(std::move(track));
  }
  std::array<int, 16> program{};
  std::array<bool, 16> hasNotes{};
  std::vector<RawNote> all;
  for (const Track& track : read) {
    for (int c = 0; c < 16; ++c) {
      if (program[static_cast<std::size_t>(c)] == 0)
        program[static_cast<std::size_t>(c)] = track.program[static_cast<std::size_t>(c)];
    }
    for (const RawNote& n : track.notes) {
      hasNotes[static_cast<std::size_t>(n.channel)] = true;
      all.push_back(n);
    }
  }
  int channel = -1;
  if (choice.channel > 0) {
    // The range test must come first, as it guards the index into hasNotes.
    if (choice.channel > 16 || !hasNotes[static_cast<std::size_t>(choice.channel - 1)]) {
      result.error = "Kanal " + std::to_string(choice.channel) + " hat keine Noten";
      return result;
    }
    channel = choice.channel - 1;
  } else {
    for (int c = 0; c < 16 && channel < 0; ++c) {
      const int p = program[static_cast<std::size_t>(c)];
      if (hasNotes[static_cast<std::size_t>(c)] && p >= 25 && p <= 32) channel = c;
    }
    for (int c = 0; c < 16 && channel < 0; ++c) {
      if (hasNotes[static_cast<std::size_t>(c)]) channel = c;
    }
  }
  // Reached with -1 only where no channel was asked for and none has a note.
  if (channel < 0) {
    result.error = "die MIDI-Datei hat keine Noten";
    return result;
  }
  ImportedScore& score = result.score;
  score.title = meta.name;
  if (meta.haveTime && meta.beats > 0 && meta.beatType > 0) {
    score.beats = meta.beats;
    score.beatType = meta.beatType;
  }
  score.fifths = meta.fifths;
  // Without a tempo event MIDI takes 120 quarters per minute.
  score.tempo = meta.haveTempo ? meta.tempo : 120;
  const int channels = static_cast<int>(std::count(hasNotes.begin(), hasNotes.end(), true));
  if (channels > 1)
    score.changes.push_back("Kanal " + std::to_string(channel + 1) + " von " +
                            std::to_string(channels) + " Kanälen mit Noten übernommen");
  bool moved = false;
  for (const RawNote& n : all) {
    if (n.channel != channel) continue;
    ImportedNote note;
    const double exactStart =
        static_cast<double>(n.start) * kTicksPerWhole / 4 / static_cast<double>(division);
    note.start = Quantised(n.start, division);
    // A note lasts at least 6 ticks, a 1/32, even where both its ends fall on the same grid point:
    // 48 to 48 becomes 48 to 54.
    const long long end = std::max(note.start + 6, Quantised(n.end, division));
    note.length = end - note.start;
    // Only shifted onsets are reported, not adjusted ends; the tolerance absorbs floating-point
    // error.
    moved = moved || std::fabs(exactStart - static_cast<double>(note.start)) > 1e-6;
    // Written an octave above the sound, as the guitar's staff writes it.
    note.written = music::SpelledPitch(n.key + 12, score.fifths < 0);
    score.notes.push_back(note);
  }
  // Notes arrive track by track and in the order they ended, so a long note can stand behind
  // shorter ones that began later. Equal onsets keep their order.
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const ImportedNote& a, const ImportedNote& b) { return a.start < b.start; });
  if (moved) score.changes.push_back("Einsätze auf das Raster von 1/32 und Achteltriolen gelegt");
  if (meta.metreChanged)
    score.changes.push_back("Taktwechsel: der erste Takt gilt für das ganze Lied");
  if (meta.keyChanged)
    score.changes.push_back("Tonartwechsel: die erste Tonart gilt für das ganze Lied");
  char tempo[64];
  std::snprintf(tempo, sizeof tempo, "Tempo der Datei: %.0f Viertel pro Minute", score.tempo);
  score.changes.push_back(tempo);
  result.ok = true;
  return result;
}

}  // namespace zd::import
