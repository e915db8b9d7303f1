// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main dialog of the editor: a fingering number and the commands that
// delete, call up or insert the fingering with that number, or leave.
#include "editor/fingering_dialog.h"

#include <algorithm>
#include <cmath>

#include "editor/song_undo.h"
#include "music/song_edits.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "store/fingering_table.h"

namespace zd {
namespace {

constexpr int kHeaderColour = Attr(Fore::White, Back::Green);

// Takes the number typed into the field as currentFingering. A number with a
// fraction names no fingering: it is refused like any other wrong number
// (false), and the dialog then proposes the whole number after it.
bool ReadNumber(App& app) {
  const double value = std::clamp(LeadingValue(app.inputText), -1e6, 1e6);
  app.currentFingering = static_cast<int>(value);
  return value == std::trunc(value);
}

Continuation Refuse(App& app) {
  app.platform.speaker.Beep();
  return Continuation::FingeringDialog;
}

}  // namespace

std::string FingeringNumberText(int number) {
  std::string text = NumberText(number);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text.substr(0, 4);
}

Continuation EditorCommand(App& app) {
  if (!LoadSongNotes(app)) return Continuation::NoSongNotice;
  app.editHistory.Clear();
  app.currentFingering = 0;
  return Continuation::FingeringDialog;
}

Continuation FingeringDialog(App& app) {
  Kit& kit = app.kit;
  app.editorOpen = true;
  app.currentFingering += 1;
  app.inputText = FingeringNumberText(app.currentFingering);
  DrawScreenFrame(app);
  CountFingerings(app);

  kit.MouseHide();
  kit.settings.dialogFieldWidth = 60;
  int dialogRow = 5;
  int dialogCol = 8;
  kit.DialogOpen(dialogRow, dialogCol, 10, 35, "", -1);
  kit.AddInputField(5, 2, "Griff-Nr. :", 5, 12, 4, app.inputText);
  kit.AddButton(8, 26, "  löschen   "_cp, keys::kF6);
  kit.AddButton(10, 26, "  aufrufen  ", keys::kF8);
  kit.AddButton(12, 26, "  einfügen  "_cp, keys::kF9);
  kit.AddButton(12, 10, "  beenden  ", keys::kEsc);
  app.platform.screen.ShowCursor(false);
  kit.Print(6, 9, "          Griffauswahl           ", kHeaderColour);

  for (;;) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kEsc || key == keys::kF6 || key == keys::kF8 || key == keys::kF9) {
      kit.DialogClose();
      if (key == keys::kF6) return Continuation::DeleteFingering;
      if (key == keys::kF8) return Continuation::CallUpFingering;
      if (key == keys::kF9) return Continuation::InsertFingering;
      // Leaving always saves; there is no way out without it. What could be
      // taken back is in the file now, and the history goes.
      SaveSongNotes(app);
      app.editHistory.Clear();
      app.editorOpen = false;
      return Continuation::MainLoop;
    }
    if (key == keys::kAltBackspace) {
      kit.DialogClose();
      return UndoInFingeringDialog(app);
    }
  }
}

Continuation DeleteFingering(App& app) {
  const bool whole = ReadNumber(app);
  const int k = app.currentFingering;
  const int count = app.fingeringCount;
  if (!whole || k < 1 || k > count) return Refuse(app);
  KeepEdit(app, music::DeleteFingering(std::move(app.fingeringTable), k, count));
  return Continuation::FingeringDialog;
}

Continuation InsertFingering(App& app) {
  const bool whole = ReadNumber(app);
  const int k = app.currentFingering;
  const int count = app.fingeringCount;
  if (!whole || k < 1 || k > count) return Refuse(app);
  // The song must stay within 1000 fingerings once the new one is filled.
  if (LengthOnceFilled(app) > kFingeringCapacity) return Refuse(app);
  KeepEdit(app, music::InsertFingering(std::move(app.fingeringTable), k, count));
  return Continuation::FingeringDialog;
}

Continuation CallUpFingering(App& app) {
  const bool whole = ReadNumber(app);
  const int k = app.currentFingering;
  const int count = app.fingeringCount;
  if (!whole || k < 1 || k > count + 1) return Refuse(app);
  if (k == count + 1 && LengthOnceFilled(app) > kFingeringCapacity) return Refuse(app);
  return Continuation::EditFingering;
}

}  // namespace zd
