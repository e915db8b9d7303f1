// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "vorhandene bearbeiten": the live archive entries as a list,
// the chosen one on a detail screen, removed or made the current song there.
#include "songs/archive_browser.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "program/notice.h"
#include "screenkit/list_window.h"
#include "store/data_files.h"
#include "store/fingering_table.h"
#include "store/record_files.h"
#include "store/song_files.h"
#include "store/song_names.h"

namespace zd {
namespace {

constexpr int kListCapacity = 1000;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kTextWidth = 40;
constexpr std::size_t kTextStart = 11;  // after the name and " * "

// Reads the archive and puts its live entries, in file order, into the list.
// Returns their number; entries beyond what the list holds stay in the file
// untouched and are not shown.
int ListLiveEntries(App& app) {
  RecordFile archive = OpenArchiveFile(app.homeDirectory, kArchiveFile.base);
  int count = 0;
  ForEachRecord(archive, [&](long long, std::string_view record) {
    const ArchiveEntry entry = ArchiveEntry::Decode(record);
    if (entry.Live()) {
      ++count;
      app.listItems[static_cast<std::size_t>(count)] = entry.songName + " * " + entry.songText;
    }
    return count < kListCapacity;
  });
  archive.Close();
  return count;
}

// Every entry whose whole name field equals the chosen one becomes removed,
// all of them at once.
void RemoveEntries(App& app, const std::string& chosenSongName) {
  RecordFile archive = OpenArchiveFile(app.homeDirectory, kArchiveFile.base);
  RecordChanges changes;
  ForEachRecord(archive, [&](long long k, std::string_view record) {
    ArchiveEntry entry = ArchiveEntry::Decode(record);
    if (entry.songName == chosenSongName) {
      entry.songName = "0";
      entry.songText = "";
      changes[k] = entry.Encode();
    }
    return true;
  });
  if (changes.size() == 1) {
    archive.Write(changes.begin()->first, changes.begin()->second);
  } else {
    archive.WriteAtOnce(changes);
  }
  archive.Close();
}

void DrawDetailScreen(App& app, const std::string& chosenSongName,
                      const std::string& chosenSongText) {
  Kit& kit = app.kit;
  DrawBevelFrame(app, BevelFrame{7, 6, 56, 14, "hoch"});
  DrawBevelFrame(app, BevelFrame{8, 8, 12, 1, "tief"});
  DrawBevelFrame(app, BevelFrame{22, 8, 40, 1, "tief"});
  app.platform.screen.ShowCursor(false);
  kit.Print(7, 9, "gewählte Datei ..."_cp, Attr(Fore::Black, Back::Cyan));
  kit.Print(9, 9, chosenSongName + kSongFile.extension, Attr(Fore::Red, Back::Cyan));
  kit.Print(9, 23, chosenSongText, Attr(Fore::Yellow, Back::Cyan));
  kit.Print(12, 9, "gewünschte Funktion ..."_cp, Attr(Fore::Black, Back::Cyan));
  kit.AddButton(14, 25, "    aus Archiv entfernen   ", keys::kF8);
  kit.AddButton(16, 25, " als aktuelles Lied wählen "_cp, keys::kF9);
  kit.AddButton(18, 25, "        Z U R Ü C K        "_cp, keys::kEsc);
}

// Why an entry cannot be the current song, in the notice box; then the
// main menu as before.
Continuation RefusedNameNotice(App& app, const std::string& stored) {
  app.platform.speaker.Tone(2000, 1);
  const bool blank = !stored.empty() && stored.find(' ') != std::string::npos;
  return ShowNotice(app, Notice{.title = " Hinweis ",
                                .line1 = (blank ? "Liedname mit Leerzeichen : '"
                                                : "Liedname ist kein Dateiname : '") +
                                         stored + "'",
                                .line2 = "Als aktuelles Lied nicht wählbar !"_cp,
                                .then = Continuation::MainLoop});
}

}  // namespace

Continuation ArchiveBrowser(App& app) {
  Kit& kit = app.kit;
  DrawScreenFrame(app);

  const int count = ListLiveEntries(app);
  if (count == 0) {
    app.platform.speaker.Tone(2000, 1);
    return ShowNotice(app, Notice{.title = " Hinweis ",
                                  .line1 = "Es sind keine Lieder",
                                  .line2 = "im Archiv vorhanden !",
                                  .then = Continuation::MainLoop});
  }

  app.listFirst = 1;
  const int choice = SelectFromList(app, " Lied auswählen "_cp, ListPlace{count, 3, 4, 16, 51});
  if (choice == 0) return ResumeAt(app, Continuation::MainLoop);

  const std::string& line = app.listItems[static_cast<std::size_t>(choice)];
  const std::string chosenSongName = line.substr(0, kNameWidth);
  const std::string chosenSongText = line.substr(kTextStart, kTextWidth);
  kit.MouseHide();
  kit.CloseWindow();

  DrawDetailScreen(app, chosenSongName, chosenSongText);
  while (true) {
    kit.MouseShow();
    const uint16_t key = kit.GetKey();
    if (key == keys::kEsc) return Continuation::MainLoop;
    if (key == keys::kF8) {
      RemoveEntries(app, chosenSongName);
      return Continuation::MainLoop;
    }
    if (key == keys::kF9) {
      // The current song's name ends at its first blank (a zero byte of a
      // damaged record ends it too), so an entry whose name has one inside
      // (only an archive made elsewhere holds such) would make another song
      // current, and the editor and the modules would work on that song's
      // file: it is not taken, and nothing is written. The same for a name
      // that cannot name a file at all.
      const std::string stored(FieldText(chosenSongName));
      if (!UsableSongName(stored)) return RefusedNameNotice(app, stored);
      app.currentSongName = stored;
      app.currentSongText = chosenSongText;
      SaveCurrentSong(app.homeDirectory, app.currentSongName, app.currentSongText);
      app.platform.speaker.Tone(2000, 1);
      LoadSongNotes(app);
      return Continuation::MainLoop;
    }
  }
}

}  // namespace zd
