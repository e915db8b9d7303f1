// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The playback speed: one number from 1 to 1000, kept in "speed.gat" as typed.
#include "shell/speed_dialog.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "store/record_files.h"
#include "store/song_files.h"

namespace zd {

// Puts the stored speed text into the input field, runs the dialog until F8 or Esc, and writes the
// text back only if its number is in range. Esc leaves the file unwritten.
Continuation SpeedDialog(App& app) {
  Kit& kit = app.kit;
  const std::string speedSetting = ReadSpeedSetting(app.homeDirectory);
  DrawScreenFrame(app);
  app.inputText = speedSetting;

  kit.MouseHide();
  int dialogRow = 5;
  int dialogCol = 8;
  kit.settings.dialogFieldWidth = 60;
  kit.DialogOpen(dialogRow, dialogCol, 9, 35, "", -1);
  kit.AddInputField(3, 5, "1 bis 1000  : ", 3, 22, 4, app.inputText);
  kit.AddButton(11, 26, " übernehmen "_cp, keys::kF8);
  kit.AddButton(11, 10, "   zurück   "_cp, keys::kEsc);
  app.platform.screen.ShowCursor(false);
  kit.Print(6, 9, "    Spielgeschwindigkeit         ", Attr(Fore::White, Back::Green));

  for (;;) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kEsc) {
      kit.DialogClose();
      return Continuation::MainLoop;
    }
    if (key == keys::kF8) break;
  }
  kit.DialogClose();

  const double value = LeadingValue(app.inputText);
  // LeadingValue gives 0 for a text without a number, so an empty field is refused, while "12a"
  // passes as 12. Returning SpeedDialog starts over from the file, so the refused text is lost.
  if (value < 1 || value > 1000) {
    app.platform.speaker.Beep();
    return Continuation::SpeedDialog;
  }
  RecordFile file = OpenSpeedFile(app.homeDirectory, "speed");
  // Record 1 is decoded first and only its speedText replaced, rather than building a new record.
  SpeedRecord record = SpeedRecord::Decode(file.Read(1));
  record.speedText = app.inputText;
  file.Write(1, record.Encode());
  file.Close();
  return Continuation::MainLoop;
}

}  // namespace zd
