// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing a song as a value: every operation takes the song and returns the
// new one (or a one-line reason why it cannot be done), so that the screen
// only maps keys to operations and the undo history only keeps values.
//
// The song is the fingering table as the store and the fingering editor
// hold it (entry 0 unused, entries 1..count the song) and, beside it, each
// fingering's additions, among them the string each note was put on (0
// where the program may choose), and the key signature. A note is
// written as the fingering editor writes it: its staff position, its sign
// ("" natural, "#", "b") and the matching kind (1, 2, 3); a duration as
// "1/n" with its kind (1 = 1/1 ... 6 = 1/32).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "store/additions.h"
#include "store/fingering.h"
#include "store/tuning_file.h"

namespace zd::edit {

inline constexpr int kNotes = 5;
// The string (1 = high e ... 6 = low E) of each note slot; 0 = not chosen.
using Strings = std::array<int, kNotes>;

struct Song {
  std::vector<FingeringEntry> table{1};  // entry 0 unused
  // Parallel to table: what the additions file says of each fingering (its
  // strings, dot, triplet, tie, rests), so that it moves with its fingering.
  std::vector<FingeringAdditions> added{1};
  // What the additions say of the whole song, so that a change of them is
  // an edit like any other and is undone with the rest.
  struct Wide {
    int fifths = 0;  // key signature: sharps > 0, flats < 0
    Metre metre;
    std::vector<WrittenLength> upbeat;
    FingeringAdditions before;  // the rests before the first fingering
    bool operator==(const Wide&) const = default;
  };
  Wide wide;

  int Count() const { return static_cast<int>(table.size()) - 1; }
  bool operator==(const Song&) const;
};

// The song of a table's entries 1..count and the additions that go with it.
Song SongOf(const std::vector<FingeringEntry>& table, int count,
            const SongAdditions& additions = {});
// The additions of a song: the song's own (key signature, metre, upbeat,
// the rests before the first fingering, each fingering's) with `base`'s
// lines kept as they stood.
SongAdditions AdditionsOf(const Song& song, const SongAdditions& base);

// What an operation gives: the new song, or the song unchanged and why
// (UTF-8, one line).
struct Edit {
  Song song;
  std::string refusal;
  bool Done() const { return refusal.empty(); }
};

// A written note as the fingering stores it.
struct StaffNote {
  int position = 0;  // 1..28
  std::string sign;  // "", "#" or "b"
  bool operator==(const StaffNote&) const = default;
};

// The written note of a sounding MIDI key, spelled by the key signature
// (sharps, flats in flat keys); nullopt outside the 28 positions.
std::optional<StaffNote> WrittenNoteOf(int soundingKey, int fifths);
// The written MIDI key of a staff note (an octave above what it sounds).
int WrittenKeyOf(const StaffNote& note);
// The sign the key signature gives a position ("" or "#"/"b").
std::string KeySign(int position, int fifths);

// --- Notes on strings (the tablature) ---

// `shown`: the string the tablature shows each note slot of fingering k on
// (0 for an empty slot or a note without a place), so that a fret typed on a
// string replaces the note seen there.
Edit SetFret(const Song& song, int k, int string, int fret, const tab::TuningChoice& choice,
             const Strings& shown);
Edit RemoveOnString(const Song& song, int k, int string, const Strings& shown);
// The note shown on `string` of fingering k kept on the next string towards
// string 6 (step +1) or string 1 (step -1) that can sound it; `moved`
// receives that string. Another note kept on that string is left to the
// program's choice again.
Edit MoveToNextString(const Song& song, int k, int string, int step,
                      const tab::TuningChoice& choice, const Strings& shown, int* moved);

// --- Notes by name (the staff) ---

// Where the last note entered stands, for the next letter's octave; the
// first one is taken near the staff's middle line, the written B4.
inline constexpr int kMiddleLinePosition = 15;

// The letter c d e f g a h (German: h is the B natural) as a note of fingering
// k (count + 1: a new one at the end), on the position of that name nearest
// to `previousPosition` (the nearer by staff steps, as a melody is read),
// with the key signature's sign. `slot` receives the note slot it took.
Edit AddLetter(const Song& song, int k, char letter, int previousPosition, int* slot);
// Sets the sign of note slot `slot` of fingering k: '#', 'b' or 'n'.
Edit SetSign(const Song& song, int k, int slot, char sign);
// Moves note slot `slot` of fingering k by diatonic steps (up > 0), taking
// the key signature's sign; an octave is seven steps.
Edit MoveNote(const Song& song, int k, int slot, int steps);
// Removes note slot `slot` of fingering k.
Edit RemoveNote(const Song& song, int k, int slot);

// --- The fingering's own additions ---

// One of the additions' edits of music/additions_edits.h (dotted, triplet,
// tie, the rest after it) on fingering k, so that it is a song edit like
// any other and is undone with the rest.
Song ChangeAdditions(const Song& song, int k, SongAdditions (*change)(SongAdditions, int));

// --- Durations ---

// Halves (shorter) or doubles (longer) the duration of fingering k within
// 1/1 ... 1/32; a fingering without one counts as 1/4.
Edit Halve(const Song& song, int k);
Edit Double(const Song& song, int k);

// --- Fingerings ---

// A new fingering after k (k = 0: before the first): empty, with the
// duration of fingering k, or a copy of k.
Edit InsertEmpty(const Song& song, int k);
Edit InsertCopy(const Song& song, int k);
Edit DeleteFingering(const Song& song, int k);
// Fingering k removed where it is empty, so that no gap stays behind.
Song DropIfEmpty(const Song& song, int k);
// Sets the notes of fingering k (up to five, with their strings), keeping
// its duration (1/4 where it has none); k = count + 1 adds it at the end.
Edit SetNotes(const Song& song, int k, const std::vector<StaffNote>& notes,
              const std::vector<int>& strings);

// --- Ranges ---

// Fingerings first..last (1-based, inclusive) as a song of their own.
Song CopyRange(const Song& song, int first, int last);
Edit CutRange(const Song& song, int first, int last);
// The clip's fingerings after fingering k (0: before the first).
Edit PasteAfter(const Song& song, int k, const Song& clip);
// Fingerings first..last moved by semitones, spelled by the key the song's
// key becomes; the strings are left to the program again. Transposing the
// whole song changes its key signature too.
Edit Transpose(const Song& song, int first, int last, int semitones);
// The key signature a key becomes a number of semitones up: the one of
// fewer signs (at six, the sharps).
int TransposedFifths(int fifths, int semitones);

// The notes written as the editor writes a natural, a sharp, a flat.
int KindOfSign(const std::string& sign);

}  // namespace zd::edit
