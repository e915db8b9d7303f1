// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Datei" -> "vorhandene bearbeiten": the live archive entries as a list,
// the chosen one on a detail screen, removed or made the current song there.
#include "songs/archive_browser.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "screenkit/list_window.h"
#include "store/fingering_table.h"
#include "store/record_files.h"
#include "store/song_files.h"
#include "store/song_names.h"

namespace zd {
namespace {

constexpr int kListCapacity = 1000;

constexpr int kDetailColour = Attr(Fore::Black, Back::Cyan);
constexpr int kNameColour = Attr(Fore::Red, Back::Cyan);
constexpr int kTextColour = Attr(Fore::Yellow, Back::Cyan);

using RemovedRecords = std::vector<std::pair<long long, std::string>>;

// Reads the archive and puts its live entries, in file order, into the list;
// returns them in the same order. Entries beyond what the list holds stay in
// the file untouched and are not shown.
std::vector<ArchiveEntry> ListLiveEntries(App& app) {
  RecordFile archive = OpenArchiveFile(app.homeDirectory, "liedarch");
  std::vector<ArchiveEntry> listed;
  ForEachRecord(archive, [&](long long, std::string_view record) {
    ArchiveEntry entry = ArchiveEntry::Decode(record);
    if (entry.Live()) {
      listed.push_back(std::move(entry));
      app.listItems[listed.size()] = listed.back().songName + " * " + listed.back().songText;
    }
    return static_cast<int>(listed.size()) < kListCapacity;
  });
  archive.Close();
  return listed;
}

// Writes the changed records: one on its own, more at once.
void WriteChanges(RecordFile& archive, const RecordChanges& changes) {
  if (changes.empty()) return;
  if (changes.size() == 1) {
    archive.Write(changes.begin()->first, changes.begin()->second);
  } else {
    archive.WriteAtOnce(changes);
  }
}

// Every entry whose whole name field equals the chosen one becomes removed,
// all of them at once. Returns the records as they were, for Alt+Backspace.
RemovedRecords RemoveEntries(App& app, const std::string& chosenSongName) {
  RecordFile archive = OpenArchiveFile(app.homeDirectory, "liedarch");
  RecordChanges changes;
  RemovedRecords removed;
  ForEachRecord(archive, [&](long long k, std::string_view record) {
    ArchiveEntry entry = ArchiveEntry::Decode(record);
    if (entry.songName == chosenSongName) {
      removed.emplace_back(k, std::string(record));
      entry.songName = "0";
      entry.songText = "";
      changes[k] = entry.Encode();
    }
    return true;
  });
  WriteChanges(archive, changes);
  archive.Close();
  return removed;
}

// The records of the newest removal come back as they were, text and all;
// a record that no longer holds a removed entry (the archive was changed
// from elsewhere since) is left as it is.
void RestoreEntries(App& app, const RemovedRecords& removed) {
  RecordFile archive = OpenArchiveFile(app.homeDirectory, "liedarch");
  RecordChanges changes;
  for (const auto& [k, record] : removed) {
    if (!ArchiveEntry::Decode(archive.Read(k)).Live()) changes[k] = record;
  }
  WriteChanges(archive, changes);
  archive.Close();
}

// Alt+Backspace in the list or on the notice of an empty archive: the newest
// removal of this run taken back, and a line that says so; the list again.
// With nothing to take back, a beep and `otherwise`.
Continuation UndoRemoval(App& app, Continuation otherwise) {
  if (app.removedSongs.empty()) {
    app.platform.speaker.Beep();
    return otherwise;
  }
  const RemovedRecords removed = std::move(app.removedSongs.back());
  app.removedSongs.pop_back();
  // Nothing left to take back: the list holds no memory again.
  if (app.removedSongs.empty()) decltype(app.removedSongs)().swap(app.removedSongs);
  RestoreEntries(app, removed);
  DrawScreenFrame(app);
  const std::string name(FieldText(ArchiveEntry::Decode(removed.front().second).songName));
  ShowNoticeBox(app, " Hinweis ", " Entfernen von " + name + " zurückgenommen "_cp);
  return Continuation::ArchiveBrowser;
}

Continuation EmptyArchiveNotice(App& app) {
  app.platform.speaker.Tone(2000, 1);
  const uint16_t key = ShowNoticeBox(app, " Hinweis ", "Es sind keine Lieder",
                                     "im Archiv vorhanden !", keys::kAltBackspace);
  if (key == keys::kAltBackspace) return UndoRemoval(app, Continuation::MainLoop);
  return Continuation::MainLoop;
}

void DrawDetailScreen(App& app, const ArchiveEntry& chosen) {
  Kit& kit = app.kit;
  DrawBevelFrame(app, BevelFrame{7, 6, 56, 14, "hoch"});
  DrawBevelFrame(app, BevelFrame{8, 8, 12, 1, "tief"});
  DrawBevelFrame(app, BevelFrame{22, 8, 40, 1, "tief"});
  app.platform.screen.ShowCursor(false);
  kit.Print(7, 9, "gewählte Datei ..."_cp, kDetailColour);
  kit.Print(9, 9, chosen.songName + ".git", kNameColour);
  kit.Print(9, 23, chosen.songText, kTextColour);
  kit.Print(12, 9, "gewünschte Funktion ..."_cp, kDetailColour);
  kit.AddButton(14, 25, "    aus Archiv entfernen   ", keys::kF8);
  kit.AddButton(16, 25, " als aktuelles Lied wählen "_cp, keys::kF9);
  kit.AddButton(18, 25, "        Z U R Ü C K        "_cp, keys::kEsc);
}

// Why an entry cannot be the current song, in the notice box; then the
// main menu as before.
Continuation RefusedNameNotice(App& app, const SongName& stored) {
  app.platform.speaker.Tone(2000, 1);
  app.windowTitle = " Hinweis ";
  const bool blank = !stored.Text().empty() && stored.Text().find(' ') != std::string::npos;
  app.messageLines[1] =
      (blank ? "Liedname mit Leerzeichen : '" : "Liedname ist kein Dateiname : '") + stored.Text() +
      "'";
  app.messageLines[2] = "Als aktuelles Lied nicht wählbar !"_cp;
  app.returnTarget = 2;
  return Continuation::ShowNotice;
}

}  // namespace

Continuation ArchiveBrowser(App& app) {
  Kit& kit = app.kit;
  DrawScreenFrame(app);

  const std::vector<ArchiveEntry> listed = ListLiveEntries(app);
  if (listed.empty()) return EmptyArchiveNotice(app);

  app.listFirst = 1;
  app.windowTitle = " Lied auswählen "_cp;
  app.returnTarget = 2;
  const int count = static_cast<int>(listed.size());
  const int choice = SelectFromList(app, ListPlace{count, 3, 4, 16, 51, keys::kAltBackspace});
  if (choice == kListEndedByKey) {
    kit.MouseHide();
    kit.CloseWindow();
    return UndoRemoval(app, Continuation::ArchiveBrowser);
  }
  if (choice == 0) return Continuation::ResumeAtTarget;

  const ArchiveEntry& chosen = listed[static_cast<std::size_t>(choice - 1)];
  kit.MouseHide();
  kit.CloseWindow();

  DrawDetailScreen(app, chosen);
  while (true) {
    kit.MouseShow();
    const uint16_t key = kit.GetKey(-1);
    if (key == keys::kEsc) return Continuation::MainLoop;
    if (key == keys::kF8) {
      RemovedRecords removed = RemoveEntries(app, chosen.songName);
      if (!removed.empty()) app.removedSongs.push_back(std::move(removed));
      return Continuation::MainLoop;
    }
    if (key == keys::kF9) {
      // The current song's name ends at its first blank (a zero byte of a
      // damaged record ends it too), so an entry whose name has one inside
      // (only an archive made elsewhere holds such) would make another song
      // current, and the editor and the modules would work on that song's
      // file: it is not taken, and nothing is written. The same for a name
      // that cannot name a file at all.
      const SongName stored{std::string(FieldText(chosen.songName))};
      if (!stored.Usable()) return RefusedNameNotice(app, stored);
      app.currentSongName = stored.Text();
      app.currentSongText = chosen.songText;
      SaveCurrentSong(app.homeDirectory, app.currentSongName, app.currentSongText);
      app.platform.speaker.Tone(2000, 1);
      LoadSongNotes(app);
      return Continuation::MainLoop;
    }
  }
}

}  // namespace zd
