// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing one fingering, one cycle per pass: pick a position on the staff,
// then set the note's accidental and the fingering's duration, or delete the
// note.
#include "editor/edit_fingering.h"

#include "editor/fingering_dialog.h"
#include "editor/song_undo.h"
#include "editor/staff.h"
#include "music/song_music.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd {
namespace {

constexpr int kHeaderColour = Attr(Fore::Black, Back::Red);
constexpr int kNoNote = -1;

const char* const kDurationTexts[] = {"1/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32"};

// The note standing on p, or kNoNote.
int NoteOn(const FingeringEntry& entry, int p) {
  for (int i = 0; i < 5; ++i) {
    if (entry.position[static_cast<std::size_t>(i)] == p) return i;
  }
  return kNoNote;
}

// The note on the picked position: the one already there, else a free note
// that takes the position (and keeps the sign and kind it held before).
int TakeNote(FingeringEntry& entry, int picked) {
  if (const int note = NoteOn(entry, picked); note != kNoNote) return note;
  const int free = NoteOn(entry, 0);
  if (free != kNoNote) entry.position[static_cast<std::size_t>(free)] = picked;
  return free;
}

int UsedNotes(const FingeringEntry& entry) {
  int used = 0;
  for (const int p : entry.position) used += p > 0 ? 1 : 0;
  return used;
}

// A choice as the dialog can show it; a value no option stands for (only a
// file made elsewhere holds one) counts as never chosen.
int Choice(int value, int options) {
  return value >= 0 && value <= options ? value : 0;
}

constexpr int kNormal = 1;
constexpr int kSharp = 2;
constexpr int kFlat = 3;

// The "Art" to preselect for a note: its kind, unless a file made elsewhere
// gave it a sign that says otherwise. The sign is what the staff shows and
// what sounds, so applying untouched choices must not change the note.
int KindShown(const std::string& sign, int kind) {
  const int chosen = Choice(kind, 3);
  if (sign == "#") return kSharp;
  if (sign == "b") return kFlat;
  const bool natural = sign.empty() || sign == " ";
  return natural && (chosen == kSharp || chosen == kFlat) ? kNormal : chosen;
}

// The "Takt" to preselect: the duration kind, unless the duration text (what
// is shown and sounds) names another value. A kind never chosen stands for
// "1/1", the text applying it writes.
int DurationShown(const std::string& durationText, int durationKind) {
  const int chosen = Choice(durationKind, 6);
  const std::optional<music::NoteValue> value = music::NoteValueOf(durationText);
  if (!value || !value->given) return chosen;
  int shown = 1;
  while ((1 << (shown - 1)) < value->denominator) ++shown;
  return shown == chosen || (chosen == 0 && shown == 1) ? chosen : shown;
}

enum class Outcome { Apply, Delete };

// The attribute dialog beside the picture; edits kindInput and durationInput.
Outcome RunAttributeDialog(App& app, int& kindInput) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.settings.dialogFieldWidth = 60;
  int dialogRow = 5;
  int dialogCol = 42;
  kit.DialogOpen(dialogRow, dialogCol, 18, 33, "", -1);
  kit.AddChoiceField(4, 3, "Art  : ", 4, 12, "normal :# :b ", kindInput);
  kit.AddChoiceField(8, 3, "Takt : ", 8, 12, "1/1 :1/2 :1/4 :1/8 :1/16 :1/32 ", app.durationInput);
  app.platform.screen.ShowCursor(false);
  kit.Print(6, 43, "  bearbeiten ...               ", kHeaderColour);
  kit.AddButton(20, 44, " übernehmen "_cp, keys::kF6);
  kit.AddButton(20, 61, " löschen "_cp, keys::kEsc);
  for (;;) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kF6 || key == keys::kEsc) {
      kit.DialogClose();
      return key == keys::kF6 ? Outcome::Apply : Outcome::Delete;
    }
  }
}

void Apply(App& app, FingeringEntry& entry, int note, int kindInput) {
  entry.durationText = kDurationTexts[Choice(app.durationInput, 6)];
  const std::string signText = kindInput == 2 ? "#" : kindInput == 3 ? "b" : "";
  entry.kind[static_cast<std::size_t>(note)] = kindInput;
  entry.sign[static_cast<std::size_t>(note)] = signText;
  entry.durationKind = app.durationInput;
}

}  // namespace

Continuation EditFingering(App& app) {
  const int number = app.currentFingering;
  FingeringEntry& entry = app.fingeringTable[static_cast<std::size_t>(number)];
  DrawScreenFrame(app);
  BuildStaffLines(app);
  app.kit.MouseHide();
  const int picked = ShowStaffList(app);
  if (picked == kStaffUndo) {
    app.kit.CloseWindow();
    return UndoInStaffList(app);
  }
  if (picked == 0) return Continuation::ResumeAtTarget;

  // The cycle's change (a note added, its choices applied, or deleted) is
  // one step for Alt+Backspace to take back.
  const FingeringEntry before = entry;
  const int note = TakeNote(entry, picked);
  if (note == kNoNote) {
    // All five notes are in use: a sixth cannot be added, so the pick is
    // refused and the staff is offered again.
    app.kit.CloseWindow();
    app.platform.speaker.Beep();
    return Continuation::EditFingering;
  }
  DrawScreenFrame(app);
  BuildStaffLines(app);
  ShowStaffPicture(app, picked);

  const auto n = static_cast<std::size_t>(note);
  int kindInput = KindShown(entry.sign[n], entry.kind[n]);
  app.durationInput = DurationShown(entry.durationText, entry.durationKind);
  if (RunAttributeDialog(app, kindInput) == Outcome::Apply) {
    Apply(app, entry, note, kindInput);
    KeepChange(app, number, before);
    return Continuation::EditFingering;
  }

  if (UsedNotes(entry) >= 2) {
    // The position is freed; sign and kind stay with the note for its next use.
    entry.position[static_cast<std::size_t>(note)] = 0;
    KeepChange(app, number, before);
    return Continuation::EditFingering;
  }
  // The fingering's only note: the whole fingering goes.
  if (app.currentFingering <= app.fingeringCount) {
    app.inputText = FingeringNumberText(app.currentFingering);
    return Continuation::DeleteFingering;
  }
  // A fingering the song does not count yet (a new one after the last, or
  // one filling the gap an insertion left): without its note it is the empty
  // entry it was before it was called up, so it is gone and nothing moves.
  entry.position[static_cast<std::size_t>(note)] = 0;
  KeepChange(app, number, before);
  return Continuation::FingeringDialog;
}

}  // namespace zd
