// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The edits of a song as pure operations: notes by string and fret or by
// letter, signs, durations, fingerings, ranges and transposition.
#include "music/song_writing.h"

#include <cstdlib>

#include "music/chosen_strings.h"
#include "music/fretboard.h"
#include "music/song_edits.h"
#include "music/song_music.h"

namespace zd::edit {
namespace {

// The steps the key signature's signs fall on, in the order they come.
constexpr int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E H
// Steps count from C = 0 up to H = 6. This is kSharpOrder read backwards, so two flats mark steps
// 6 and 2, B and Es.
constexpr int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};   // B Es As Des Ges Ces Fes
// The index is the duration kind, so the order of the entries matters: kind 4 is "1/8". Kind 0
// stands for no duration.
constexpr const char* kDurations[7] = {"", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32"};
constexpr int kQuarterKind = 3;

// Positions grow downwards on the staff, so the distance from the bottom position gives the step,
// with C = 0 there. Position 15 lies 13 above position 28, and 13 % 7 = 6 is H. A position below
// the bottom would give a negative step.
int StepOf(int position) {
  return (music::kBottomPosition - position) % 7;
}

Edit Refused(const Song& song, std::string why) {
  return {song, std::move(why)};
}

// The duration kind the fingering plays with: its own, a quarter without.
int DurationKindOf(const FingeringEntry& entry) {
  const std::optional<music::NoteValue> value = music::NoteValueOf(entry.durationText);
  if (!value || !value->given) return kQuarterKind;
  // Counts the halvings down to 1, so the kind matches the index in kDurations: 8 goes to 4, 2, 1,
  // three halvings, which makes kind 4.
  int kind = 1;
  for (int d = value->denominator; d > 1; d /= 2) ++kind;
  return kind;
}

// Writes text and kind together so that the two agree. The kind is not checked here and must be 1
// to 6; Halve and Double refuse at the ends before they call this.
void SetDuration(FingeringEntry& entry, int kind) {
  entry.durationText = kDurations[kind];
  entry.durationKind = kind;
}

// A note gets a duration with it, as in the editor: the quarter where the
// fingering has none yet.
void EnsureDuration(FingeringEntry& entry) {
  if (!music::NoteValueOf(entry.durationText).value_or(music::NoteValue{}).given)
    SetDuration(entry, kQuarterKind);
}

// Overwrites whatever the slot held. The note's string lives in Song::added, out of reach here, so
// a caller has to set or clear it as well, or the new note inherits the old one's string.
void PutNote(FingeringEntry& entry, int slot, const StaffNote& note) {
  const auto i = static_cast<std::size_t>(slot);
  entry.position[i] = note.position;
  entry.sign[i] = note.sign;
  entry.kind[i] = KindOfSign(note.sign);
  EnsureDuration(entry);
}

// Position 0 marks a free slot. The lowest one is taken, so a gap left by RemoveNote is filled
// before the slots behind it; -1 means that all five are taken.
int FreeSlot(const FingeringEntry& entry) {
  for (int i = 0; i < kNotes; ++i) {
    if (entry.position[static_cast<std::size_t>(i)] == 0) return i;
  }
  return -1;
}

// Entry 0 is only a placeholder, so k = 0 fails here. Operations that also accept 0 (insert at the
// front) or Count() + 1 (append) test their range themselves.
bool InSong(const Song& song, int k) {
  return k >= 1 && k <= song.Count();
}

bool InUseSlot(const Song& song, int k, int slot) {
  return InSong(song, k) && slot >= 0 && slot < kNotes &&
         song.table[static_cast<std::size_t>(k)].position[static_cast<std::size_t>(slot)] != 0;
}

const char* const kNoNote = "Kein Ton zum Ändern";
const char* const kFull = "Ein Griff hat höchstens fünf Töne";
const char* const kSongFull = "Ein Lied hat höchstens 1000 Griffe";
const char* const kNoFingering = "Kein Griff an dieser Stelle";

// A new entry with the duration fingering k plays, for a fingering after it.
FingeringEntry EmptyAfter(const Song& song, int k) {
  FingeringEntry entry;
  // With k = 0 there is no fingering to take the duration from, so the first one of a song starts
  // as a quarter.
  SetDuration(entry, InSong(song, k) ? DurationKindOf(song.table[static_cast<std::size_t>(k)])
                                     : kQuarterKind);
  return entry;
}

}  // namespace

bool Song::operator==(const Song& other) const {
  // The sizes are compared first because the loop below indexes both tables with the same i.
  if (wide != other.wide || added != other.added || table.size() != other.table.size())
    return false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!music::SameEntry(table[i], other.table[i])) return false;
  }
  return true;
}

Song SongOf(const std::vector<FingeringEntry>& table, int count, const SongAdditions& additions) {
  Song song;
  song.wide.fifths = additions.keyFifths;
  song.wide.metre = additions.metre;
  song.wide.upbeat = additions.upbeat;
  song.wide.before = additions.Of(0);
  // A new Song already holds the placeholder at index 0, so these appends put fingering k at index
  // k in both vectors. The loop ends at the shorter of count and the table.
  for (int k = 1; k <= count && k < static_cast<int>(table.size()); ++k) {
    song.table.push_back(table[static_cast<std::size_t>(k)]);
    song.added.push_back(additions.Of(k));
  }
  return song;
}

SongAdditions AdditionsOf(const Song& song, const SongAdditions& base) {
  SongAdditions additions = base;
  additions.keyFifths = song.wide.fifths;
  additions.metre = song.wide.metre;
  additions.upbeat = song.wide.upbeat;
  // Rebuilt from nothing instead of being merged into the base's map: after an insertion or a cut
  // the old numbers belong to other fingerings. Key 0 carries the rests before the first
  // fingering, and empty additions get no key.
  std::map<int, FingeringAdditions> kept;
  if (!song.wide.before.Empty()) kept[0] = song.wide.before;
  for (int k = 1; k <= song.Count(); ++k) {
    if (!song.added[static_cast<std::size_t>(k)].Empty())
      kept[k] = song.added[static_cast<std::size_t>(k)];
  }
  additions.fingerings = std::move(kept);
  return additions;
}

int KindOfSign(const std::string& sign) {
  return sign == "#" ? 2 : sign == "b" ? 3 : 1;
}

std::optional<StaffNote> WrittenNoteOf(int soundingKey, int fifths) {
  // Guitar notes are written an octave above their sound, hence the 12. Flats are used only in
  // flat keys; a key without signs is spelled with sharps.
  const music::WrittenPitch s = music::SpelledPitch(soundingKey + 12, fifths < 0);
  const int step = static_cast<int>(std::string_view("CDEFGAB").find(s.step));
  // Position 28 is the C of octave 3, and seven steps make an octave. A written E5 is octave 5,
  // step 2, so 28 - (2 * 7 + 2) = 12.
  const int position = music::kBottomPosition - ((s.octave - 3) * 7 + step);
  if (position < music::kTopPosition || position > music::kBottomPosition) return std::nullopt;
  return StaffNote{position, s.alter > 0 ? "#" : s.alter < 0 ? "b" : ""};
}

int WrittenKeyOf(const StaffNote& note) {
  return music::KeyOf(music::PitchOf(note.position, note.sign));
}

std::string KeySign(int position, int fifths) {
  const int step = StepOf(position);
  // Only the first |fifths| entries of the order count: with fifths = 2 these are steps 3 and 0,
  // so an F or a C in any octave gets "#". The bound of 7 keeps the index inside the tables.
  for (int i = 0; i < std::abs(fifths) && i < 7; ++i) {
    if ((fifths > 0 ? kSharpOrder : kFlatOrder)[i] == step) return fifths > 0 ? "#" : "b";
  }
  return "";
}

// Works out the pitch from string and fret, picks a slot for it and records the string. The slot
// is, in this order, that of a note on the same string, that of the same pitch elsewhere, or the
// first free one.
Edit SetFret(const Song& song, int k, int string, int fret, const tab::TuningChoice& choice,
             const Strings& shown) {
  if (k < 1 || k > song.Count() + 1) return Refused(song, kNoFingering);
  const int highest = tab::HighestFret(choice);
  if (string < 1 || string > tab::kStrings || fret < 0 || fret > highest)
    return Refused(song, "Bünde 0 bis " + std::to_string(highest));
  const int key = tab::SoundingKeyAt(choice, string, fret);
  const std::optional<StaffNote> note = WrittenNoteOf(key, song.wide.fifths);
  if (!note) return Refused(song, "Der Ton liegt außerhalb der Notenzeilen");
  Song result = song;
  // k = Count() + 1 appends a fingering, to both vectors so that they stay parallel. Should a
  // later check refuse, only this copy is lost and the caller gets the old song back.
  if (k == song.Count() + 1) {
    result.table.push_back(EmptyAfter(song, k - 1));
    result.added.push_back({});
  }
  FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
  Strings& strings = result.added[static_cast<std::size_t>(k)].strings;
  // The note seen on this string gives way; so does the same pitch on
  // another string, which the fingering cannot hold twice.
  int slot = -1;
  for (int i = 0; i < kNotes && slot < 0; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // Either the recorded string or the one on display is enough for a match, since a note with no
    // recorded string (0) is still seen somewhere.
    if (entry.position[u] != 0 && (strings[u] == string || shown[u] == string)) slot = i;
  }
  for (int i = 0; i < kNotes && slot < 0; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (entry.position[u] != 0 && music::SoundingKey(entry.position[u], entry.sign[u]) == key)
      slot = i;
  }
  if (slot < 0) slot = FreeSlot(entry);
  if (slot < 0) return Refused(song, kFull);
  PutNote(entry, slot, *note);
  strings[static_cast<std::size_t>(slot)] = string;
  return {std::move(result), ""};
}

Edit RemoveOnString(const Song& song, int k, int string, const Strings& shown) {
  if (!InSong(song, k)) return Refused(song, kNoFingering);
  for (int i = 0; i < kNotes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const FingeringEntry& entry = song.table[static_cast<std::size_t>(k)];
    const int kept = song.added[static_cast<std::size_t>(k)].strings[u];
    // A recorded string takes precedence over the displayed one, which counts only where none is
    // recorded.
    if (entry.position[u] != 0 && (kept == string || (kept == 0 && shown[u] == string)))
      return RemoveNote(song, k, i);
  }
  return Refused(song, "Auf dieser Saite liegt kein Ton");
}

// Changes only the recorded string; position and sign stay, so the pitch is the same. `step` has
// to be +1 or -1, because the search ends by running past the first or last string.
Edit MoveToNextString(const Song& song, int k, int string, int step,
                      const tab::TuningChoice& choice, const Strings& shown, int* moved) {
  if (!InSong(song, k)) return Refused(song, kNoFingering);
  const FingeringEntry& entry = song.table[static_cast<std::size_t>(k)];
  for (int i = 0; i < kNotes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (entry.position[u] == 0 || shown[u] != string) continue;
    const int key = music::SoundingKey(entry.position[u], entry.sign[u]);
    for (int s = string + step; s >= 1 && s <= tab::kStrings; s += step) {
      if (!tab::StringSounds(choice, s, key)) continue;
      Song result = song;
      Strings& strings = result.added[static_cast<std::size_t>(k)].strings;
      // A string holds one note: another note kept there is left to the
      // program again, so that the one moved is seen where it went.
      for (int& other : strings) {
        if (other == s) other = 0;
      }
      // Has to come after the loop above, which would otherwise clear this entry again.
      strings[u] = s;
      if (moved) *moved = s;
      return {std::move(result), ""};
    }
    return Refused(song, "Keine weitere Saite für diesen Ton");
  }
  return Refused(song, "Auf dieser Saite liegt kein Ton");
}

// Wraps fingering k's additions in a SongAdditions of their own, lets `change` work on that and
// takes back only entry k. Whatever `change` writes to other entries or to song-wide fields is
// dropped.
Song ChangeAdditions(const Song& song, int k, SongAdditions (*change)(SongAdditions, int)) {
  if (!InSong(song, k)) return song;
  SongAdditions one;
  one.fingerings[k] = song.added[static_cast<std::size_t>(k)];
  one = change(std::move(one), k);
  Song result = song;
  result.added[static_cast<std::size_t>(k)] = one.Of(k);
  return result;
}

Edit AddLetter(const Song& song, int k, char letter, int previousPosition, int* slot) {
  static constexpr char kLetters[] = "cdefgah";
  int step = -1;
  for (int i = 0; i < 7; ++i) {
    if (kLetters[i] == letter) step = i;
  }
  if (step < 0) return Refused(song, "Tonnamen: c d e f g a h");
  if (k < 1 || k > song.Count() + 1) return Refused(song, kNoFingering);
  // The nearest position of that name on the staff: seven steps an
  // octave, so one of them is always nearer than the other.
  int best = 0;
  // Since best = 0 means none found yet, this relies on positions starting at 1. From position 15,
  // the letter e can be 12 or 19, at distances 3 and 4, so 12 wins.
  for (int p = music::kTopPosition; p <= music::kBottomPosition; ++p) {
    if (StepOf(p) != step) continue;
    if (best == 0 || std::abs(p - previousPosition) < std::abs(best - previousPosition)) best = p;
  }
  Song result = song;
  if (k == song.Count() + 1) {
    result.table.push_back(EmptyAfter(song, k - 1));
    result.added.push_back({});
  }
  FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
  const int free = FreeSlot(entry);
  if (free < 0) return Refused(song, kFull);
  PutNote(entry, free, {best, KeySign(best, song.wide.fifths)});
  // A letter names a pitch but no string, so the choice is left open; a string left from an
  // earlier note in this slot must not carry over.
  result.added[static_cast<std::size_t>(k)].strings[static_cast<std::size_t>(free)] = 0;
  if (slot) *slot = free;
  return {std::move(result), ""};
}

Edit SetSign(const Song& song, int k, int slot, char sign) {
  if (!InUseSlot(song, k, slot)) return Refused(song, kNoNote);
  Song result = song;
  FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
  const auto u = static_cast<std::size_t>(slot);
  // A character other than '#' or 'b' gives a natural, also where the key signature would put a
  // sign.
  entry.sign[u] = sign == '#' ? "#" : sign == 'b' ? "b" : "";
  entry.kind[u] = KindOfSign(entry.sign[u]);
  // Another pitch may not sound on the string it was put on.
  result.added[static_cast<std::size_t>(k)].strings[u] = 0;
  return {std::move(result), ""};
}

Edit MoveNote(const Song& song, int k, int slot, int steps) {
  if (!InUseSlot(song, k, slot)) return Refused(song, kNoNote);
  Song result = song;
  FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
  const auto u = static_cast<std::size_t>(slot);
  // Up means a smaller position, so the steps are subtracted: from 15, seven steps up lead to 8,
  // an octave higher.
  const int position = entry.position[u] - steps;
  if (position < music::kTopPosition) return Refused(song, "Höher geht es nicht");
  if (position > music::kBottomPosition) return Refused(song, "Tiefer geht es nicht");
  // The sign is taken anew from the key signature at the new position, so an accidental the note
  // had before is lost.
  PutNote(entry, slot, {position, KeySign(position, song.wide.fifths)});
  result.added[static_cast<std::size_t>(k)].strings[u] = 0;
  return {std::move(result), ""};
}

// The other notes keep their slots, so slot numbers held by a caller stay valid. The fingering
// itself remains even when its last note goes; DropIfEmpty is there to remove it.
Edit RemoveNote(const Song& song, int k, int slot) {
  if (!InUseSlot(song, k, slot)) return Refused(song, kNoNote);
  Song result = song;
  // As in the editor: the position is freed, sign and kind stay.
  result.table[static_cast<std::size_t>(k)].position[static_cast<std::size_t>(slot)] = 0;
  result.added[static_cast<std::size_t>(k)].strings[static_cast<std::size_t>(slot)] = 0;
  return {std::move(result), ""};
}

Edit Halve(const Song& song, int k) {
  if (!InSong(song, k)) return Refused(song, kNoFingering);
  const int kind = DurationKindOf(song.table[static_cast<std::size_t>(k)]);
  if (kind >= 6) return Refused(song, "Kürzer als 1/32 geht es nicht");
  Song result = song;
  // A higher kind is a shorter note. A fingering without a duration counts as kind 3 and so
  // becomes kind 4, 1/8.
  SetDuration(result.table[static_cast<std::size_t>(k)], kind + 1);
  return {std::move(result), ""};
}

Edit Double(const Song& song, int k) {
  if (!InSong(song, k)) return Refused(song, kNoFingering);
  const int kind = DurationKindOf(song.table[static_cast<std::size_t>(k)]);
  if (kind <= 1) return Refused(song, "Länger als 1/1 geht es nicht");
  Song result = song;
  SetDuration(result.table[static_cast<std::size_t>(k)], kind - 1);
  return {std::move(result), ""};
}

Edit InsertEmpty(const Song& song, int k) {
  if (k < 0 || k > song.Count()) return Refused(song, kNoFingering);
  if (song.Count() >= kFingeringCapacity) return Refused(song, kSongFull);
  Song result = song;
  // The + 1 steps over the placeholder, so k = 0 inserts at index 1. Both vectors need the same
  // insertion point, or additions would slide to a neighbouring fingering.
  result.table.insert(result.table.begin() + k + 1, EmptyAfter(song, k));
  result.added.insert(result.added.begin() + k + 1, FingeringAdditions{});
  return {std::move(result), ""};
}

Edit InsertCopy(const Song& song, int k) {
  if (!InSong(song, k)) return Refused(song, kNoFingering);
  // Going through the clip copies the additions too, strings included, and leaves the capacity
  // check to PasteAfter.
  return PasteAfter(song, k, CopyRange(song, k, k));
}

Edit DeleteFingering(const Song& song, int k) {
  // CutRange refuses k = 0, which protects the placeholder entry from being erased.
  return CutRange(song, k, k);
}

Song DropIfEmpty(const Song& song, int k) {
  if (!InSong(song, k) || song.table[static_cast<std::size_t>(k)].InUse()) return song;
  return DeleteFingering(song, k).song;
}

Edit SetNotes(const Song& song, int k, const std::vector<StaffNote>& notes,
              const std::vector<int>& strings) {
  if (k < 1 || k > song.Count() + 1) return Refused(song, kNoFingering);
  if (notes.size() > static_cast<std::size_t>(kNotes)) return Refused(song, kFull);
  Song result = song;
  if (k == song.Count() + 1) {
    result.table.push_back(EmptyAfter(song, k - 1));
    result.added.push_back({});
  }
  FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
  Strings& kept = result.added[static_cast<std::size_t>(k)].strings;
  // Clears the old positions first, so that a shorter list leaves no earlier notes behind.
  // Duration and additions other than the strings stay.
  entry.position = {};
  kept = {};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    PutNote(entry, static_cast<int>(i), notes[i]);
    // `strings` may be shorter than `notes`; the notes without a partner get 0, no chosen string.
    kept[i] = i < strings.size() ? strings[i] : 0;
  }
  return {std::move(result), ""};
}

Song CopyRange(const Song& song, int first, int last) {
  Song clip;
  clip.wide = song.wide;
  // Clamps the range instead of refusing it. A range outside the song yields an empty clip, which
  // PasteAfter then turns down.
  for (int k = std::max(first, 1); k <= last && k <= song.Count(); ++k) {
    clip.table.push_back(song.table[static_cast<std::size_t>(k)]);
    clip.added.push_back(song.added[static_cast<std::size_t>(k)]);
  }
  return clip;
}

Edit CutRange(const Song& song, int first, int last) {
  if (!InSong(song, first) || !InSong(song, last) || first > last)
    return Refused(song, kNoFingering);
  Song result = song;
  // The end of an erase is exclusive, hence last + 1: first = 2 and last = 3 remove indexes 2 and
  // 3.
  result.table.erase(result.table.begin() + first, result.table.begin() + last + 1);
  result.added.erase(result.added.begin() + first, result.added.begin() + last + 1);
  return {std::move(result), ""};
}

Edit PasteAfter(const Song& song, int k, const Song& clip) {
  if (k < 0 || k > song.Count()) return Refused(song, kNoFingering);
  if (clip.Count() == 0) return Refused(song, "Nichts zum Einfügen");
  if (song.Count() + clip.Count() > kFingeringCapacity) return Refused(song, kSongFull);
  Song result = song;
  // Starts at the clip's entry 1, since its placeholder must not land in the middle of the song.
  // The clip's key signature and metre are ignored; the song keeps its own.
  result.table.insert(result.table.begin() + k + 1, clip.table.begin() + 1, clip.table.end());
  result.added.insert(result.added.begin() + k + 1, clip.added.begin() + 1, clip.added.end());
  return {std::move(result), ""};
}

int TransposedFifths(int fifths, int semitones) {
  // A major key's tonic is seven semitones per sign away from C.
  const int tonic = (((7 * fifths + semitones) % 12) + 12) % 12;
  // 99 only loses to the first match. It is never returned, as the signatures from -7 to 7 reach
  // all twelve tonics.
  int best = 99;
  for (int f = -7; f <= 7; ++f) {
    if ((((7 * f) % 12) + 12) % 12 != tonic) continue;
    // G major (1) up two semitones gives tonic 9, which is three sharps. Tonic 6 fits both 6 and
    // -6; the second condition settles that tie for the sharps.
    if (std::abs(f) < std::abs(best) || (std::abs(f) == std::abs(best) && f > best)) best = f;
  }
  return best;
}

Edit Transpose(const Song& song, int first, int last, int semitones) {
  if (!InSong(song, first) || !InSong(song, last) || first > last)
    return Refused(song, kNoFingering);
  // Spelling follows the new key even when only part of the song moves. The notes store their
  // signs themselves, so they read correctly under the unchanged signature.
  const int fifths = TransposedFifths(song.wide.fifths, semitones);
  Song result = song;
  for (int k = first; k <= last; ++k) {
    FingeringEntry& entry = result.table[static_cast<std::size_t>(k)];
    for (int i = 0; i < kNotes; ++i) {
      const auto u = static_cast<std::size_t>(i);
      if (entry.position[u] == 0) continue;
      // Must read the old position and sign before they are overwritten below.
      const int key = music::SoundingKey(entry.position[u], entry.sign[u]) + semitones;
      const std::optional<StaffNote> note = WrittenNoteOf(key, fifths);
      // One note off the staff refuses the whole range: the changes so far are in the copy, so no
      // half-transposed song gets out.
      if (!note)
        return Refused(song, "Griff " + std::to_string(k) + " läge außerhalb der Notenzeilen");
      entry.position[u] = note->position;
      entry.sign[u] = note->sign;
      entry.kind[u] = KindOfSign(note->sign);
    }
    result.added[static_cast<std::size_t>(k)].strings = {};
  }
  // A partial range leaves the signature alone, because the fingerings outside it are still in the
  // old key.
  if (first == 1 && last == song.Count()) result.wide.fifths = fifths;
  return {std::move(result), ""};
}

}  // namespace zd::edit
