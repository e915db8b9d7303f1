// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pitches, note values and lengths of a song's fingerings.
#include "music/song_music.h"

#include <algorithm>

#include "music/additions_music.h"
#include "platform/number_text.h"

namespace zd::music {
namespace {

constexpr char kSteps[7] = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};
// Semitones above C for the step at the same index in kSteps; both tables must keep the same
// order.
constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

// Trims only the end. A blank in front of a duration stays, so " 1/4" matches no value in
// NoteValueOf and is refused.
std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool KnownSign(std::string_view sign) {
  return sign.empty() || sign == " " || sign == "#" || sign == "b";
}

// Seven steps make an octave, and the count starts at a C, so quotient and remainder give octave
// and step. Position 1 is 27 steps up: 27 % 7 = 6 is B and 3 + 27 / 7 = 6, hence B6. A position
// above 28 would make the index negative, so callers check the range first.
WrittenPitch PitchOf(int position, std::string_view sign) {
  // Diatonic steps above the written C3 of position 28.
  const int steps = kBottomPosition - position;
  WrittenPitch pitch;
  pitch.step = kSteps[steps % 7];
  pitch.octave = 3 + steps / 7;
  pitch.alter = sign == "#" ? 1 : sign == "b" ? -1 : 0;
  return pitch;
}

// The step must be one of kSteps, as the index found is used unchecked. F sharp 4 gives 12 * 5 + 5
// + 1 = 66.
int KeyOf(const WrittenPitch& pitch) {
  const int index = static_cast<int>(std::find(kSteps, kSteps + 7, pitch.step) - kSteps);
  return 12 * (pitch.octave + 1) + kSemitones[index] + pitch.alter;
}

WrittenPitch SpelledPitch(int key, bool flats) {
  // Step (0 = C) and alteration of each pitch class.
  static constexpr int kSharpSteps[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  static constexpr int kFlatSteps[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
  static constexpr bool kSigned[12] = {false, true,  false, true,  false, false,
                                       true,  false, true,  false, true,  false};
  // The second modulo keeps the pitch class in 0..11 for negative keys too: -1 gives 11.
  const int pc = ((key % 12) + 12) % 12;
  WrittenPitch pitch;
  pitch.step = kSteps[flats ? kFlatSteps[pc] : kSharpSteps[pc]];
  pitch.alter = kSigned[pc] ? (flats ? -1 : 1) : 0;
  // Taking pc off first leaves a multiple of 12, so the division is exact below zero as well. Key
  // 61 gives 60 / 12 - 1 = 4.
  pitch.octave = (key - pc) / 12 - 1;
  return pitch;
}

int SoundingKey(int position, std::string_view sign) {
  return KeyOf(PitchOf(position, sign)) - 12;
}

std::string NoteName(const WrittenPitch& pitch) {
  std::string name;
  if (pitch.step == 'B') {
    name = pitch.alter < 0 ? "B" : pitch.alter > 0 ? "His" : "H";
  } else {
    name = std::string(1, pitch.step);
    if (pitch.alter > 0) name += "is";
    // Es and As, not Ees and Aes.
    if (pitch.alter < 0) name += (pitch.step == 'E' || pitch.step == 'A') ? "s" : "es";
  }
  return name + std::to_string(pitch.octave);
}

std::optional<NoteValue> NoteValueOf(std::string_view durationText) {
  const std::string_view text = TrimEnd(durationText);
  if (text.find_first_not_of(' ') == std::string_view::npos) return NoteValue{4, false};
  // The whole text must match, so "1/4x" or "1/3" falls through to nullopt.
  for (const int denominator : {1, 2, 4, 8, 16, 32}) {
    if (text == "1/" + std::to_string(denominator)) return NoteValue{denominator, true};
  }
  return std::nullopt;
}

double Quarters(const NoteValue& value) {
  return 4.0 / value.denominator;
}

int UnitsOf(const WrittenLength& length) {
  const int units = kWholeUnits / length.denominator;
  return length.dotted ? units * 3 / 2 : units;
}

// Multiplies before dividing to stay in whole units: a triplet eighth is 12 * 2 / 3 = 8, a dotted
// quarter 24 * 3 / 2 = 36.
int UnitsOf(const Chord& chord) {
  int units = kWholeUnits / chord.value.denominator;
  if (chord.dotted) units = units * 3 / 2;
  if (chord.triplet) units = units * 2 / 3;
  return units;
}

double Quarters(const Chord& chord) {
  return 4.0 * UnitsOf(chord) / kWholeUnits;
}

double Seconds(const NoteValue& value, double quartersPerMinute) {
  return Quarters(value) * 60.0 / quartersPerMinute;
}

double SpeedValue(const std::string& speedSetting) {
  const double value = LeadingValue(speedSetting);
  // Both limits count as valid: 1 and 1000 are kept.
  return value < 1 || value > 1000 ? kDefaultSpeed : value;
}

Music MusicOf(const std::vector<FingeringEntry>& table, int count) {
  return MusicOf(table, count, SongAdditions{});
}

Music MusicOf(const std::vector<FingeringEntry>& table, int count, const SongAdditions& additions) {
  Music music;
  // Entry 0 is skipped, and a count larger than the table ends at its last entry.
  for (int k = 1; k <= count && k < static_cast<int>(table.size()); ++k) {
    const FingeringEntry& entry = table[static_cast<std::size_t>(k)];
    const std::optional<NoteValue> value = NoteValueOf(entry.durationText);
    Chord chord;
    chord.number = k;
    // The fallback value only fills the field: without a value the chord is not playable and is
    // dropped below.
    chord.value = value.value_or(NoteValue{});
    bool playable = value.has_value();
    for (std::size_t i = 0; i < entry.position.size(); ++i) {
      const int position = entry.position[i];
      if (position == 0) continue;
      // Must come before PitchOf, which relies on the range checked here.
      if (position < kTopPosition || position > kBottomPosition || !KnownSign(entry.sign[i])) {
        playable = false;
        break;
      }
      const WrittenPitch pitch = PitchOf(position, entry.sign[i]);
      // The hand-chosen string is looked up by slot i of the entry, so it is stored in the note
      // before duplicates are dropped and sorting changes the order.
      Note note{position, entry.sign[i], pitch, KeyOf(pitch) - 12, additions.Of(k).strings[i]};
      // Compares the sound, not the spelling: F sharp and G flat in one fingering count as the
      // same note, and the earlier slot keeps its spelling and string.
      const bool repeated = std::any_of(chord.notes.begin(), chord.notes.end(), [&](const Note& n) {
        return n.soundingKey == note.soundingKey;
      });
      if (!repeated) chord.notes.push_back(note);
    }
    // Reading stops at the first such fingering, so the chords are numbered without gaps:
    // chords[i] is fingering i + 1.
    if (!playable) {
      music.damagedFingering = k;
      break;
    }
    std::stable_sort(chord.notes.begin(), chord.notes.end(),
                     [](const Note& a, const Note& b) { return a.soundingKey > b.soundingKey; });
    music.chords.push_back(std::move(chord));
  }
  // Runs once all chords are read, and after a damaged fingering too, then with only the chords
  // before it.
  TakeAdditions(music, additions);
  return music;
}

Gap GapOf(const std::vector<FingeringEntry>& table, int count) {
  Gap gap;
  const int empty = count + 1;
  // Entry count + 1 is taken as the empty one without a look at it. With count 4 and entries 6 to
  // 33 in use, behind becomes 28 and emptyFingering 5.
  for (int k = empty + 1; k < static_cast<int>(table.size()); ++k) {
    if (table[static_cast<std::size_t>(k)].InUse()) ++gap.behind;
  }
  // Empty entries up to the table's end are no gap: emptyFingering stays 0, which GapNoticeOf
  // reads as nothing to report.
  if (gap.behind > 0) gap.emptyFingering = empty;
  return gap;
}

std::optional<GapNotice> GapNoticeOf(const Gap& gap) {
  if (gap.emptyFingering == 0) return std::nullopt;
  const bool one = gap.behind == 1;
  return GapNotice{
      "Griff " + std::to_string(gap.emptyFingering) + " ist leer: " + std::to_string(gap.behind) +
          (one ? " Griff danach gehört" : " Griffe danach gehören") + " nicht zum Lied.",
      "Im Editor den leeren Griff füllen oder löschen."};
}

}  // namespace zd::music
