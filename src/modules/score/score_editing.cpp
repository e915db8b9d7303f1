// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editing keys of the score and tablature screens, as song operations.
#include "modules/score/score_editing.h"

#include <algorithm>

#include "music/additions_edits.h"
#include "music/chord_symbols.h"
#include "music/fretboard.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::score {

namespace editkeys {
// Builds the key code of Ctrl with a letter: the letter's scan code in the high byte, its control
// character in the low one. For 'k' the low byte is 11, for 'x' it is 24. The letter must be lower
// case, or the subtraction gives a wrong character.
uint16_t Ctrl(char letter) {
  return static_cast<uint16_t>(keys::ScanCode(keys::CharKey(static_cast<uint8_t>(letter))) << 8 |
                               (letter - 'a' + 1));
}
}  // namespace editkeys

namespace {

// The longest text each field takes: a chord name, a fingering's number
// (at most 1000), a transposition's sign and semitones.
constexpr std::size_t kChordWidth = 12;
// The widths also keep std::stoi in ApplyField within range: a jump is at most 9999, a
// transposition lies between -99 and 999.
constexpr std::size_t kJumpWidth = 4;
constexpr std::size_t kTransposeWidth = 3;

bool IsDigit(uint8_t ch) {
  return ch >= '0' && ch <= '9';
}

// The note letters of the staff, in either case: c d e f g a h.
char NoteLetter(uint8_t ch) {
  // Returns 0 for anything else, which StaffKey reads as "no letter". The b is left out on purpose
  // of the list, since StaffKey takes it as the flat sign.
  const char lower = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return std::string_view("cdefgah").find(lower) != std::string_view::npos ? lower : 0;
}

}  // namespace

// The song being edited has at least one fingering, because the cursor must stand on one. An empty
// song therefore opens with one empty fingering; cutting and deleting keep the same rule.
SongEditing::SongEditing(edit::Song opened)
    : history_(opened.Count() == 0 ? edit::InsertEmpty(opened, 0).song : std::move(opened)) {}

// Works on a copy, so the song on the screen and its history keep their empty fingerings. The
// result may have no fingering at all.
edit::Song SongEditing::ToSave() const {
  edit::Song song = Song();
  // From the last to the first, because a drop moves the later fingerings down by one; counting
  // upwards would skip the one that moves into the gap.
  for (int k = song.Count(); k >= 1; --k) song = edit::DropIfEmpty(song, k);
  return song;
}

// version_ goes up with every change of the current song. Code that changes history_ without this
// method has to raise it itself, as MoveTo, TabKey and AfterUndoOrRedo do.
void SongEditing::Record(edit::Song next) {
  history_.Record(std::move(next));
  ++version_;
}

void SongEditing::Refuse(std::string why) {
  message_ = std::move(why);
  refused_ = true;
}

// A refused edit leaves song and history untouched. The caller gets no result from here, so it
// asks edit.Done() itself before it moves a cursor or remembers a note.
void SongEditing::Apply(const edit::Edit& edit) {
  if (!edit.Done()) {
    Refuse(Cp437(edit.refusal));
    return;
  }
  Record(edit.song);
}

void SongEditing::MoveTo(int cursor) {
  oneTyped_ = false;
  // The upper bound is valid only because the song is never without a fingering.
  cursor = std::clamp(cursor, 0, Song().Count() - 1);
  if (cursor == cursor_) return;
  const FingeringEntry& here = Song().table[static_cast<std::size_t>(Number())];
  if (!here.InUse() && Song().Count() > 1) {
    // An empty fingering the user moves away from goes again: where it was
    // the newest change, as if it had never been made.
    const edit::Song dropped = edit::DropIfEmpty(Song(), Number());
    bool undone = false;
    // Tries one step back: if that gives exactly the song without the empty fingering, the history
    // stays there and no extra change is recorded. Otherwise the step is taken again and the drop
    // becomes a change of its own.
    if (history_.Undo()) {
      undone = history_.Current() == dropped;
      if (!undone) history_.Redo();
    }
    if (undone) {
      ++version_;
    } else {
      Record(dropped);
    }
    // The target was counted with the dropped fingering still there. Leaving index 2 for index 5,
    // the target is now index 4. The mark moves the same way, and both comparisons need the old
    // cursor_, which is therefore set last.
    if (cursor > cursor_) --cursor;
    if (mark_ > cursor_) --mark_;
  }
  cursor_ = std::clamp(cursor, 0, Song().Count() - 1);
}

// Chooses the note that arrows, octave keys, signs and Del work on: the one changed last, if it is
// in this fingering and its slot is still filled, else the one with the smallest position. Without
// a note it is -1.
int SongEditing::TargetSlot() const {
  const FingeringEntry& entry = Song().table[static_cast<std::size_t>(Number())];
  if (lastFingering_ == Number() && lastSlot_ >= 0 &&
      entry.position[static_cast<std::size_t>(lastSlot_)] != 0)
    return lastSlot_;
  int slot = -1;
  for (int i = 0; i < edit::kNotes; ++i) {
    const int p = entry.position[static_cast<std::size_t>(i)];
    if (p != 0 && (slot < 0 || p < entry.position[static_cast<std::size_t>(slot)])) slot = i;
  }
  return slot;
}

std::string SongEditing::Field() const {
  switch (field_) {
    case FieldKind::Jump:
      return "Sprung zu Griff : " + fieldText_ + "_";
    case FieldKind::Chord:
      return "Akkord : " + fieldText_ + "_";
    case FieldKind::Transpose:
      return Cp437(mark_ >= 0 ? "Bereich transponieren, Halbtöne : "
                              : "Lied transponieren, Halbtöne : ") +
             fieldText_ + "_";
    case FieldKind::None:
      break;
  }
  return "";
}

void SongEditing::Chord(const std::string& name, const EditView& view) {
  const std::optional<chords::ChordSymbol> chord = chords::ParseChord(name);
  if (!chord) {
    Refuse(Cp437("Akkord nicht erkannt : ") + name);
    return;
  }
  const auto voicing = chords::Voicing(*chord, view.choice, handFret_);
  if (!voicing) {
    Refuse("Kein Griff für "_cp + name + " in dieser Stimmung");
    return;
  }
  std::vector<edit::StaffNote> notes;
  std::vector<int> strings;
  // The two lists run in parallel: strings[i] is the string of notes[i].
  for (const chords::Fretted& f : *voicing) {
    notes.push_back(f.note);
    strings.push_back(f.string);
  }
  const edit::Edit edit = edit::SetNotes(Song(), Number(), notes, strings);
  Apply(edit);
  // After a refusal the hand stays where it was. Otherwise its new fret goes into the search for
  // the next chord's voicing.
  if (!edit.Done()) return;
  handFret_ = chords::HandFret(*voicing);
  // A melody goes on from the chord's top note.
  previousPosition_ = voicing->front().note.position;
}

void SongEditing::ApplyField(const EditView& view) {
  const FieldKind kind = field_;
  const std::string text = fieldText_;
  // The field is closed before its text is used, so it is gone whether the entry succeeds, is
  // refused or is empty.
  field_ = FieldKind::None;
  fieldText_.clear();
  if (text.empty()) return;
  if (kind == FieldKind::Chord) {
    Chord(text, view);
  } else if (kind == FieldKind::Jump) {
    const int number = std::stoi(text);
    // Tested here because MoveTo would clamp: a jump to 50 in a song of 20 is refused and does not
    // land on the last fingering.
    if (number >= 1 && number <= Song().Count()) {
      MoveTo(number - 1);
    } else {
      // As before the song could be written here: the beep alone.
      refused_ = true;
    }
  } else if (kind == FieldKind::Transpose) {
    const bool sign = text[0] == '+' || text[0] == '-';
    // A sign without digits would make std::stoi throw, so it counts as no entry.
    if (text.size() == (sign ? 1u : 0u)) return;
    const int semitones = std::stoi(text);
    // mark_ and cursor_ are 0-based and may stand in either order, while the song operations count
    // from 1. Mark 6 with cursor 2 gives fingerings 3 to 7. Without a mark the whole song is
    // taken.
    const int first = mark_ >= 0 ? std::min(mark_, cursor_) + 1 : 1;
    const int last = mark_ >= 0 ? std::max(mark_, cursor_) + 1 : Song().Count();
    Apply(edit::Transpose(Song(), first, last, semitones));
    mark_ = -1;
  }
}

// Returns true if the field took the key. On false the field is already closed and Key goes on
// with the same key as a command.
bool SongEditing::FieldKey(uint16_t key, const EditView& view) {
  const uint8_t ch = keys::CharCode(key);
  if (key == keys::kEnter) {
    ApplyField(view);
    return true;
  }
  if (key == keys::kEsc) {
    field_ = FieldKind::None;
    fieldText_.clear();
    return true;
  }
  if (key == keys::kBackspace) {
    if (!fieldText_.empty()) fieldText_.pop_back();
    return true;
  }
  const bool takes =
      field_ == FieldKind::Chord ? ch >= 0x20 && ch < 0x7F
      : field_ == FieldKind::Jump
          ? IsDigit(ch)
          : /* Transpose */ IsDigit(ch) || (fieldText_.empty() && (ch == '+' || ch == '-'));
  if (takes) {
    const std::size_t width = field_ == FieldKind::Chord  ? kChordWidth
                              : field_ == FieldKind::Jump ? kJumpWidth
                                                          : kTransposeWidth;
    // A character too many is dropped but still counts as taken; otherwise a fifth digit would
    // close the field and act as a command.
    if (fieldText_.size() < width) fieldText_ += static_cast<char>(ch);
    return true;
  }
  // Any other key gives up the field and does what it does.
  field_ = FieldKind::None;
  fieldText_.clear();
  return false;
}

// Remembers the position of the note just typed on the string, so that a letter typed later on the
// staff goes on from it. It reads the current song and so has to be called after the change is
// recorded.
void SongEditing::TypedOn(int string) {
  const FingeringEntry& entry = Song().table[static_cast<std::size_t>(Number())];
  const edit::Strings& strings = Song().added[static_cast<std::size_t>(Number())].strings;
  for (int i = 0; i < edit::kNotes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (entry.position[u] != 0 && strings[u] == string) previousPosition_ = entry.position[u];
  }
}

bool SongEditing::TabKey(uint16_t key, const EditView& view, Ticks now) {
  const uint8_t ch = keys::CharCode(key);
  if (key == keys::kUp || key == keys::kDown) {
    // String 1 is the top line, so Up lowers the number.
    string_ = std::clamp(string_ + (key == keys::kUp ? -1 : 1), 1, tab::kStrings);
    return true;
  }
  if (key == keys::kDel) {
    Apply(edit::RemoveOnString(Song(), Number(), string_, view.shown));
    return true;
  }
  if (ch == '<' || ch == '>') {
    // < towards the low E, > towards the high e; the cursor goes along
    // with the note.
    int moved = string_;
    const edit::Edit edit = edit::MoveToNextString(Song(), Number(), string_, ch == '<' ? 1 : -1,
                                                   view.choice, view.shown, &moved);
    Apply(edit);
    if (edit.Done()) string_ = moved;
    return true;
  }
  if (!IsDigit(ch)) return false;
  const int digit = ch - '0';
  // A digit counts as the second one only if it comes in time and on the same fingering and string
  // as the "1".
  if (oneTyped_ && now - oneTypedAt_ <= kSecondDigitTicks && oneFingering_ == Number() &&
      oneString_ == string_) {
    // The "1" was the first digit of 10 ... 19: it gives way to the fret of
    // two digits, as one change.
    oneTyped_ = false;
    // Taking the "1" back first lets the new fret start from the song before it. "1" then "4" sets
    // fret 10 + 4 = 14, and a single undo removes it.
    const bool undone = history_.Undo();
    const edit::Edit two =
        edit::SetFret(Song(), Number(), string_, 10 + digit, view.choice, view.shown);
    if (two.Done()) {
      // Recorded directly, because version_ is raised once below for both outcomes.
      history_.Record(two.song);
      TypedOn(string_);
    } else {
      Refuse(Cp437(two.refusal));
      // The two-digit fret was refused, so the fret 1 that was already set comes back.
      if (undone) history_.Redo();
    }
    ++version_;
    return true;
  }
  const edit::Edit one = edit::SetFret(Song(), Number(), string_, digit, view.choice, view.shown);
  Apply(one);
  if (one.Done()) TypedOn(string_);
  // Only a 1 that was really set can grow into 10 to 19; after any other digit the next one is a
  // fret of its own.
  oneTyped_ = digit == 1 && one.Done();
  oneTypedAt_ = now;
  oneFingering_ = Number();
  oneString_ = string_;
  return true;
}

// Makes the changed note the target of the following keys and the starting point for the next
// letter. Call it only after a successful Apply, with the slot that the edit worked on.
void SongEditing::ChangedOnStaff(int slot) {
  lastFingering_ = Number();
  lastSlot_ = slot;
  previousPosition_ =
      Song().table[static_cast<std::size_t>(Number())].position[static_cast<std::size_t>(slot)];
}

bool SongEditing::StaffKey(uint16_t key) {
  const uint8_t ch = keys::CharCode(key);
  const bool typed = ch >= 0x20 && ch < 0x7F;
  if (const char letter = typed ? NoteLetter(ch) : 0) {
    int slot = -1;
    const edit::Edit edit = edit::AddLetter(Song(), Number(), letter, previousPosition_, &slot);
    Apply(edit);
    if (edit.Done()) ChangedOnStaff(slot);
    return true;
  }
  // Steps are staff steps, not semitones, so an octave is 7.
  int steps = 0;
  if (key == keys::kUp) steps = 1;
  if (key == keys::kDown) steps = -1;
  if (typed && ch == '\'') steps = 7;
  if (typed && ch == ',') steps = -7;
  const bool sign = typed && (ch == '#' || ch == 'b' || ch == 'n');
  // Keys that mean nothing here are handed back before a note is looked for; else they would bring
  // the refusal below.
  if (steps == 0 && !sign && key != keys::kDel) return false;
  const int slot = TargetSlot();
  if (slot < 0) {
    Refuse(Cp437("Kein Ton zum Ändern"));
    return true;
  }
  if (key == keys::kDel) {
    Apply(edit::RemoveNote(Song(), Number(), slot));
    return true;
  }
  const edit::Edit edit = sign ? edit::SetSign(Song(), Number(), slot, static_cast<char>(ch))
                               : edit::MoveNote(Song(), Number(), slot, steps);
  Apply(edit);
  if (edit.Done()) ChangedOnStaff(slot);
  return true;
}

bool SongEditing::RangeKey(uint16_t key) {
  // Fingerings first..last, counted from 1 with both ends included; without a mark just the one
  // under the cursor.
  const int first = mark_ >= 0 ? std::min(mark_, cursor_) + 1 : Number();
  const int last = mark_ >= 0 ? std::max(mark_, cursor_) + 1 : Number();
  if (key == keys::kF7) {
    mark_ = mark_ >= 0 ? -1 : cursor_;
    return true;
  }
  if (key == keys::kShiftLeft || key == keys::kShiftRight) {
    // The mark is set before the cursor moves, so the range begins at the fingering the user came
    // from. MoveTo may shift it if an empty fingering is dropped.
    if (mark_ < 0) mark_ = cursor_;
    MoveTo(cursor_ + (key == keys::kShiftLeft ? -1 : 1));
    return true;
  }
  if (key == keys::kF8) {
    clip_ = edit::CopyRange(Song(), first, last);
    message_ = std::to_string(clip_.Count()) + " Griff(e) kopiert";
    mark_ = -1;
    return true;
  }
  if (key == editkeys::Ctrl('x')) {
    clip_ = edit::CopyRange(Song(), first, last);
    edit::Song next = edit::CutRange(Song(), first, last).song;
    if (next.Count() == 0) next = edit::InsertEmpty(next, 0).song;
    Record(std::move(next));
    // To the fingering before the cut: with first = 4 the index is 2, which is fingering 3. A cut
    // from the start leaves the cursor on the first one.
    cursor_ = std::clamp(first - 2, 0, Song().Count() - 1);
    mark_ = -1;
    return true;
  }
  if (key == editkeys::Ctrl('v')) {
    // Pasted onto an empty fingering, the clip takes its place.
    const bool empty = !Song().table[static_cast<std::size_t>(Number())].InUse();
    const int after = empty ? Number() - 1 : Number();
    edit::Edit edit = edit::PasteAfter(Song(), after, clip_);
    // The clip goes in before the empty fingering, which is then removed behind it. With fingering
    // 5 empty and a clip of 3, the clip fills 5 to 7 and the empty one, now 8, goes. Both happen
    // in one edit, so one undo takes back the whole paste.
    if (edit.Done() && empty)
      edit.song = edit::DeleteFingering(edit.song, after + 1 + clip_.Count()).song;
    Apply(edit);
    // The cursor ends on the last pasted fingering, 7 in the example above, which has index 4 + 3
    // - 1 = 6.
    if (edit.Done()) cursor_ = after + clip_.Count() - 1;
    mark_ = -1;
    return true;
  }
  return false;
}

void SongEditing::AfterUndoOrRedo() {
  ++version_;
  // A change of the whole song (metre, key, upbeat) touched no fingering:
  // the cursor stays where it is.
  if (history_.ChangedAt() <= Song().Count())
    cursor_ = std::clamp(history_.ChangedAt() - 1, 0, Song().Count() - 1);
  // The step may have made the song shorter, even where the cursor was left alone.
  cursor_ = std::clamp(cursor_, 0, Song().Count() - 1);
  mark_ = -1;
}

// Takes a key in a fixed order: open field, undo and redo, keys that open a field, edits common to
// both views, range keys, then those of the view. False means that the key was not used here and
// is free for the caller.
bool SongEditing::Key(uint16_t key, const EditView& view, Ticks now) {
  // No key (the mouse moved): nothing typed so far is given up.
  if (key == 0) return false;
  message_.clear();
  refused_ = false;
  if (field_ != FieldKind::None && FieldKey(key, view)) return true;
  const uint8_t ch = keys::CharCode(key);
  const bool typed = ch >= 0x20 && ch < 0x7F;
  // Arrows and digits do not end the wait for a second digit at this point; TabKey decides by
  // comparing the string, the fingering and the time.
  if (key != keys::kUp && key != keys::kDown && !IsDigit(ch)) oneTyped_ = false;
  if (key == keys::kAltBackspace) {
    if (history_.Undo()) {
      AfterUndoOrRedo();
    } else {
      Refuse(Cp437("Nichts mehr zurückzunehmen"));
    }
    return true;
  }
  if (key == keys::kCtrlY) {
    if (history_.Redo()) {
      AfterUndoOrRedo();
    } else {
      Refuse("Nichts zu wiederholen");
    }
    return true;
  }
  // In the tablature digits are frets, so only F5 opens the jump there. On the staff the digit
  // typed is already the first of the number.
  if (key == keys::kF5 || (!view.tabView && typed && IsDigit(ch))) {
    field_ = FieldKind::Jump;
    fieldText_ = key == keys::kF5 ? "" : std::string(1, static_cast<char>(ch));
    return true;
  }
  if (key == editkeys::Ctrl('k')) {
    field_ = FieldKind::Chord;
    fieldText_.clear();
    return true;
  }
  if (key == editkeys::Ctrl('u')) {
    field_ = FieldKind::Transpose;
    fieldText_.clear();
    return true;
  }
  // The additions of the fingering under the cursor: dotted, triplet, tie
  // into the next, the rest after it (again: the next length, up to none).
  SongAdditions (*change)(SongAdditions, int) = nullptr;
  if (typed && ch == '.') change = music::ToggleDotted;
  if (key == editkeys::Ctrl('t')) change = music::ToggleTriplet;
  if (typed && ch == '~') change = music::ToggleTie;
  if (typed && (ch == 'p' || ch == 'P')) change = music::NextRestAfter;
  if (change) {
    Record(edit::ChangeAdditions(Song(), Number(), change));
    return true;
  }
  if (typed && ch == '+') {
    Apply(edit::Halve(Song(), Number()));
    return true;
  }
  if (typed && ch == '-') {
    Apply(edit::Double(Song(), Number()));
    return true;
  }
  if (key == keys::kIns || key == keys::kF9) {
    const edit::Edit edit = key == keys::kIns ? edit::InsertEmpty(Song(), Number())
                                              : edit::InsertCopy(Song(), Number());
    Apply(edit);
    // Number() is one more than the index under the cursor and so is the index of the new
    // fingering. cursor_ is set directly, as MoveTo would drop an empty fingering on leaving it.
    if (edit.Done()) cursor_ = Number();
    return true;
  }
  if (key == keys::kF6) {
    edit::Song next = edit::DeleteFingering(Song(), Number()).song;
    if (next.Count() == 0) next = edit::InsertEmpty(next, 0).song;
    Record(std::move(next));
    cursor_ = std::clamp(cursor_, 0, Song().Count() - 1);
    // A mark beyond the shortened song would point at no fingering.
    if (mark_ >= Song().Count()) mark_ = -1;
    return true;
  }
  if (RangeKey(key)) return true;
  return view.tabView ? TabKey(key, view, now) : StaffKey(key);
}

}  // namespace zd::score
