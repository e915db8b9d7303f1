// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Taking back the editor's edits: the song value's undo, and the notice of
// what came back.
#include "editor/song_undo.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd {
namespace {

using Kind = music::SongEdit::Kind;

std::string WhatCameBack(const music::SongEdit& edit) {
  const std::string number = NumberText(edit.number);
  switch (edit.kind) {
    case Kind::Delete:
      return " Löschen von Griff"_cp + number + " zurückgenommen "_cp;
    case Kind::Insert:
      return " Einfügen bei Griff"_cp + number + " zurückgenommen "_cp;
    case Kind::Change:
      break;
  }
  return " Änderung an Griff"_cp + number + " zurückgenommen "_cp;
}

// Takes back the newest edit and says so; none when there is nothing left.
std::optional<music::SongEdit> TakeBackNewest(App& app) {
  std::optional<music::SongEdit> newest = app.editHistory.TakeNewest();
  if (!newest) {
    app.platform.speaker.Beep();
    return std::nullopt;
  }
  app.fingeringTable = music::Undo(std::move(app.fingeringTable), *newest);
  DrawScreenFrame(app);
  ShowNoticeBox(app, " Hinweis ", WhatCameBack(*newest));
  return newest;
}

// The dialog proposes `number`: showing it raises currentFingering by one.
Continuation ProposeInDialog(App& app, int number) {
  app.currentFingering = number - 1;
  return Continuation::FingeringDialog;
}

}  // namespace

void KeepEdit(App& app, music::Edited edited) {
  app.fingeringTable = std::move(edited.song);
  app.editHistory.Keep(std::move(edited.undo));
}

void KeepChange(App& app, int number, const FingeringEntry& before) {
  const FingeringEntry& now = app.fingeringTable[static_cast<std::size_t>(number)];
  if (music::SameEntry(now, before)) return;
  app.editHistory.Keep(music::SongEdit{Kind::Change, number, 0, before});
}

Continuation UndoInFingeringDialog(App& app) {
  const std::optional<music::SongEdit> undone = TakeBackNewest(app);
  return ProposeInDialog(app, undone ? undone->number : app.currentFingering);
}

Continuation UndoInStaffList(App& app) {
  const std::optional<music::SongEdit> undone = TakeBackNewest(app);
  if (!undone) return Continuation::EditFingering;
  if (undone->kind == Kind::Change && undone->number == app.currentFingering) {
    return Continuation::EditFingering;
  }
  return ProposeInDialog(app, undone->number);
}

}  // namespace zd
