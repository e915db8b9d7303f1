// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as music: the pitch of a note on the staff and the length of a
// fingering at a speed. The sound module plays what this says and the score
// module draws it, so that both agree on every note.
//
// Pitch: staff position 1 is the written B6 (the top ledger line), each
// further position one diatonic step lower, down to position 28, the written
// C3; a "#" raises the note a semitone, a "b" lowers it. Guitar music is
// written an octave above the sound, so the sounding key is the written key
// minus 12.
//
// Length: a duration "1/n" is the n-th part of a whole note; a fingering
// without one lasts a quarter (and says so). The speed is quarter notes per
// minute, so a quarter at speed 100 lasts 0.6 s.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/additions.h"
#include "store/fingering.h"

namespace zd::music {

inline constexpr int kTopPosition = 1;
inline constexpr int kBottomPosition = 28;
inline constexpr double kDefaultSpeed = 100;

// A written pitch: step 'C', 'D', 'E', 'F', 'G', 'A' or 'B', alter -1, 0 or
// +1, octave as in C4 = middle C.
struct WrittenPitch {
  char step = 'C';
  int alter = 0;
  int octave = 4;
  bool operator==(const WrittenPitch&) const = default;
};

// True for the signs a fingering can carry: "#", "b", and the natural ones
// ("" set in the editor, " " read from a file).
bool KnownSign(std::string_view sign);

// The written pitch of a position 1..28 with its sign (a known sign).
WrittenPitch PitchOf(int position, std::string_view sign);
// MIDI key number of a written pitch (C4 = 60).
int KeyOf(const WrittenPitch& pitch);
// The pitch of a MIDI key spelled with a sharp where it needs a sign, or in
// flat keys with a flat: 61 is C sharp 4, or D flat 4.
WrittenPitch SpelledPitch(int key, bool flats);
// What a guitar sounds for the note: an octave below the written pitch.
int SoundingKey(int position, std::string_view sign);

// The German note name of a written pitch with its octave: "C4", "H3"
// (the B natural), "B3" (the B flat), "Fis5", "Es4", "As4", "Cis6".
std::string NoteName(const WrittenPitch& pitch);

// A note value: the denominator-th part of a whole note.
struct NoteValue {
  int denominator = 4;
  bool given = false;  // false: the fingering had no duration, it lasts a quarter
  bool operator==(const NoteValue&) const = default;
};

// "1/1", "1/2", "1/4", "1/8", "1/16" or "1/32", with trailing blanks or
// zero bytes, is given; blanks only or nothing is a quarter, not given; any
// other text cannot be played (nullopt).
std::optional<NoteValue> NoteValueOf(std::string_view durationText);

// The length in quarter notes (a whole note is 4).
double Quarters(const NoteValue& value);
// The length in seconds at a speed of quarter notes per minute.
double Seconds(const NoteValue& value, double quartersPerMinute);

// The speed a speed setting stands for: its leading value, or 100 where
// that lies outside 1..1000.
double SpeedValue(const std::string& speedSetting);

// One note of a fingering as it is played and shown.
struct Note {
  int position = 0;
  std::string sign;
  WrittenPitch pitch;
  int soundingKey = 0;
  int string = 0;  // the string chosen by hand ("saiten"), 1..6; 0 = the program's choice
};

// Lengths counted in 96ths of a whole note: fine enough for dotted values
// and triplets down to the 32nd (a triplet 32nd is 2).
inline constexpr int kWholeUnits = 96;
// The length of a written length of the additions (a rest, an upbeat part).
int UnitsOf(const WrittenLength& length);

// One fingering as music: its number, its notes from the highest to the
// lowest (a note repeated in the same fingering counts once), its value,
// and what the song's additions say of it.
struct Chord {
  int number = 0;
  std::vector<Note> notes;
  NoteValue value;
  bool dotted = false;          // × 3/2
  bool triplet = false;         // × 2/3, one of a group of three equal ones
  bool tiedToNext = false;      // its notes of the same pitch sound on in the next chord
  std::vector<int> restsAfter;  // silences after it, in units
  int stringsLine = 0;          // the additions' line that chose its strings
};
// A chord's length in units (kWholeUnits to the whole note).
int UnitsOf(const Chord& chord);
// The length in quarter notes, dots and triplets included.
double Quarters(const Chord& chord);

// A song's fingerings 1..count as chords. A fingering that cannot be played
// (a position outside 1..28, an unknown sign or duration) stops the reading:
// damagedFingering is its number and chords holds those before it.
//
// With the song's additions: the metre, the key signature, the upbeat, the
// rests before the first chord, and each chord's dot, triplet, tie, rests
// and strings. What the additions say that cannot be taken against the song
// (a rest longer than a bar, a triplet without its group, an upbeat of a
// bar or more, a dotted 32nd) is left out and reported with its line.
struct Music {
  std::vector<Chord> chords;
  int damagedFingering = 0;
  Metre metre;                   // 4/4 without additions
  int keyFifths = 0;             // sharps (+) or flats (-) of the key signature
  int upbeat = 0;                // units of the first, short bar; 0 = none
  std::vector<int> restsBefore;  // silences before the first chord, in units
  std::vector<AdditionsProblem> problems;
  // Units of a full bar of the metre.
  int BarUnits() const { return metre.beats * (kWholeUnits / metre.beatUnit); }
};
Music MusicOf(const std::vector<FingeringEntry>& table, int count);
Music MusicOf(const std::vector<FingeringEntry>& table, int count, const SongAdditions& additions);

// An empty fingering inside the song. The song ends before its first empty
// fingering, as the editor counts it; fingerings in use behind it are not
// played or written (they may be old ones a shorter save left behind), but
// the user is told of them.
struct Gap {
  int emptyFingering = 0;  // its number; 0: the song has no gap
  int behind = 0;          // fingerings in use behind it
  bool operator==(const Gap&) const = default;
};
Gap GapOf(const std::vector<FingeringEntry>& table, int count);

// What the modules say of a gap, two lines of UTF-8; none without a gap.
struct GapNotice {
  std::string line1;  // "Griff 5 ist leer: 28 Griffe danach gehören nicht zum Lied."
  std::string line2;  // what to do about it
};
std::optional<GapNotice> GapNoticeOf(const Gap& gap);

}  // namespace zd::music
