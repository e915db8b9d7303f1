// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "Lied hinzufügen": a song's file name, then its additional text;
// the song is appended to the archive and its song file created empty.
#include "songs/new_song.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "program/app.h"
#include "store/record_files.h"
#include "store/song_names.h"

namespace zd {
namespace {

constexpr int kTitleBarColour = Attr(Fore::White, Back::Green);

// Runs the open dialog until one of its two buttons' keys ends a step; the
// dialog is closed either way. True for F8 (go on), false for Esc. An F8 on
// a text that `usable` refuses is answered with the beep, and the dialog
// goes on with the field as it was typed, for the user to mend.
bool RunUntilButton(App& app, bool (*usable)(const std::string&) = nullptr) {
  Kit& kit = app.kit;
  while (true) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kF8 && usable && !usable(app.inputText)) {
      app.platform.speaker.Beep();
      continue;
    }
    if (key == keys::kEsc || key == keys::kF8) {
      kit.DialogClose();
      return key == keys::kF8;
    }
  }
}

}  // namespace

Continuation NewSongDialog(App& app) {
  Kit& kit = app.kit;
  Screen& screen = app.platform.screen;
  DrawScreenFrame(app);
  app.inputText = "";
  kit.MouseHide();

  // The name.
  int dialogRow = 5;
  int dialogCol = 8;
  kit.settings.dialogFieldWidth = 60;
  kit.DialogOpen(dialogRow, dialogCol, 9, 35, "", -1);
  kit.AddInputField(3, 5, "Dateiname   : ", 3, 20, 8, app.inputText);
  kit.AddButton(11, 26, "  aufrufen  ", keys::kF8);
  kit.AddButton(11, 10, "   zurück   "_cp, keys::kEsc);
  screen.ShowCursor(false);
  kit.Print(6, 9, "         neues Lied ...          ", kTitleBarColour);
  // The input field has removed leading and trailing blanks already.
  if (!RunUntilButton(app, UsableSongName)) return Continuation::MainLoop;

  // Opening the song file creates it empty; one with fingerings in it means
  // the song is already known.
  const SongName newSongName(app.inputText);
  RecordFile song = OpenSongFile(app.homeDirectory, newSongName.Text());
  const bool exists = song.Count() > 0;
  song.Close();
  if (exists) {
    app.platform.speaker.Tone(2000, 1);
    app.windowTitle = "Lied existiert bereits !";
    app.messageLines[1] = "Trotzdem in Archiv";
    app.messageLines[2] = "aufnehmen ?";
    AskYesNo(app);
    if (app.confirmAnswer != 1) return Continuation::MainLoop;
  }

  // The additional text.
  app.inputText = "";
  kit.MouseHide();
  dialogRow = 5;
  dialogCol = 8;
  kit.settings.dialogFieldWidth = 60;
  kit.DialogOpen(dialogRow, dialogCol, 9, 65, "", -1);
  kit.AddInputField(3, 5, "Zusatztext  : ", 3, 20, 40, app.inputText);
  kit.AddButton(11, 54, " übernehmen "_cp, keys::kF8);
  kit.AddButton(11, 38, "  Abbruch   ", keys::kEsc);
  screen.ShowCursor(false);
  kit.Print(6, 9, std::string(63, ' '), kTitleBarColour);
  kit.Print(6, 9, "    Dateiname   :         " + newSongName.Text() + ".git", kTitleBarColour);
  if (!RunUntilButton(app)) return Continuation::MainLoop;
  const std::string newSongText = app.inputText;

  RecordFile archive = OpenArchiveFile(app.homeDirectory, "liedarch");
  const long long k = archive.Count() + 1;
  ArchiveEntry entry = ArchiveEntry::Decode(archive.Read(k));
  entry.songName = newSongName.Text();
  entry.songText = newSongText;
  archive.Write(k, entry.Encode());
  archive.Close();
  return Continuation::MainLoop;
}

}  // namespace zd
