// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a song on the score and tablature screens: the editing keys
// mapped to the song operations of music/song_writing.h (the additions'
// dots, triplets, ties, rests and strings among them), the string cursor,
// frets of two digits, the one-line fields (a chord by name, a fingering
// to jump to, a transposition), a marked range and its clipboard, undo and
// redo. No drawing here: the screen asks what to show.
#pragma once

#include <cstdint>
#include <string>

#include "music/edit_history.h"
#include "music/song_writing.h"
#include "platform/platform.h"
#include "store/tuning_file.h"

namespace zd::score {

namespace editkeys {
// Ctrl with a letter, as the terminal and the BIOS give it: the letter's
// scan code with the control code.
uint16_t Ctrl(char letter);
}  // namespace editkeys

// A second digit within this time makes a fret of two digits: 0.6 s.
inline constexpr Ticks kSecondDigitTicks = 10;

// What the screen tells the editing about itself for one key.
struct EditView {
  bool tabView = false;
  tab::TuningChoice choice;
  // The string the tablature shows each note slot of the cursor's
  // fingering on (0: none), so that a fret replaces the note seen there.
  edit::Strings shown{};
};

class SongEditing {
 public:
  // An empty song gets an empty fingering 1 to be written into.
  explicit SongEditing(edit::Song opened);

  const edit::Song& Song() const { return history_.Current(); }
  // Grows by one with every change of the song (and its undo or redo).
  std::uint64_t Version() const { return version_; }
  bool Unsaved() const { return history_.Unsaved(); }
  void MarkSaved() { history_.MarkSaved(); }
  // The song as it is saved: no empty fingering left in it.
  edit::Song ToSave() const;
  const edit::History& History() const { return history_; }

  // The cursor's fingering, 0-based as the screen counts chords.
  int Cursor() const { return cursor_; }
  int String() const { return string_; }
  // The start of the marked range, -1 for none; the range runs from it to
  // the cursor.
  int Mark() const { return mark_; }

  // A change the screen's own dialogs make (metre, key and upbeat), kept in
  // the same history, so that undo and redo take it too.
  void Change(edit::Song next) { Record(std::move(next)); }

  // Moves the cursor (0-based); an empty fingering left behind goes.
  void MoveTo(int cursor);

  // Handles an editing key at the clock's time `now`; false where the key
  // is none of the editing keys (the screen's own keys, Esc).
  bool Key(uint16_t key, const EditView& view, Ticks now);

  // The field being typed into, for the info line ("Akkord : Am_"), CP437;
  // empty when none is open.
  std::string Field() const;
  // What the last key did or could not do (CP437), until the next key.
  const std::string& Message() const { return message_; }
  // The last key could not do what it stands for: the screen beeps.
  bool Refused() const { return refused_; }

 private:
  enum class FieldKind { None, Jump, Chord, Transpose };
  bool FieldKey(uint16_t key, const EditView& view);
  void Apply(const edit::Edit& edit);
  void Refuse(std::string why);
  void Record(edit::Song next);
  void ApplyField(const EditView& view);
  void Chord(const std::string& name, const EditView& view);
  bool TabKey(uint16_t key, const EditView& view, Ticks now);
  // The note just typed on a string is where the next letter looks from.
  void TypedOn(int string);
  bool StaffKey(uint16_t key);
  // Slot `slot` of this fingering, just changed on the staff, is the last
  // note entered: the next staff key acts on it, the next letter looks from it.
  void ChangedOnStaff(int slot);
  bool RangeKey(uint16_t key);
  void AfterUndoOrRedo();
  int Number() const { return cursor_ + 1; }
  // The note slot the staff keys act on: the one entered last on this
  // fingering, else its highest note; -1 where it has none.
  int TargetSlot() const;

  edit::History history_;
  std::uint64_t version_ = 0;
  int cursor_ = 0;
  int string_ = 1;
  int mark_ = -1;
  edit::Song clip_;
  // The last note entered by letter: its fingering (1-based) and slot; the
  // position of the last note entered in any way (a letter, a fret, the
  // top of a chord by name).
  int lastFingering_ = 0;
  int lastSlot_ = -1;
  int previousPosition_ = edit::kMiddleLinePosition;
  int handFret_ = 0;  // where the hand was for the last chord by name
  // A "1" typed as a fret, waiting for a second digit.
  bool oneTyped_ = false;
  Ticks oneTypedAt_ = 0;
  int oneFingering_ = 0;
  int oneString_ = 0;
  FieldKind field_ = FieldKind::None;
  std::string fieldText_;
  std::string message_;
  bool refused_ = false;
};

}  // namespace zd::score
