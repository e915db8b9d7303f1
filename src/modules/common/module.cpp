// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the current song for a module, its message box and the way back.
#include "modules/common/module.h"

#include "editor/fingering_table.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "songs/home_lock.h"
#include "songs/record_files.h"
#include "songs/screen_frame.h"
#include "songs/song_files.h"
#include "songs/song_names.h"

namespace zd::modules {
namespace {

Problem Unreadable(const std::string& file, int errorNumber) {
  return {"Die Datei " + file + " ist nicht lesbar,", "Fehlercode :" + NumberText(errorNumber)};
}

}  // namespace

std::optional<Problem> ReadModuleSong(App& app, ModuleSong& song) {
  try {
    ReadCurrentSong(app, Access::ReadOnly);
  } catch (const RunTimeError& error) {
    return Unreadable("aktlied.gat", error.number);
  }
  if (app.currentSongName.empty())
    return Problem{"Kein aktuelles Lied :", "Bitte erst Datei öffnen !"_cp};
  song.name = app.currentSongName;
  song.text = app.currentSongText;
  const std::string file = song.name + ".git";
  try {
    SongFileName(song.name, ".git");
  } catch (const RunTimeError&) {
    return Problem{"Der Liedname ist kein Dateiname :"_cp, "'" + song.name + "'"};
  }
  try {
    RecordFile probe = OpenSongFile(app.homeDirectory, song.name, Access::ReadOnly);
    if (!probe.Exists()) return Problem{"Die Liederdatei fehlt :", file};
    probe.Close();
    LoadSongNotes(app, Access::ReadOnly);
    CountFingerings(app);
  } catch (const RunTimeError& error) {
    return Unreadable(file, error.number);
  }
  try {
    song.speedSetting = ReadSpeedSetting(app, Access::ReadOnly);
  } catch (const RunTimeError& error) {
    return Unreadable("speed.gat", error.number);
  }
  song.speed = music::SpeedValue(song.speedSetting);
  song.gap = music::GapOf(app.fingeringTable, app.fingeringCount);
  if (app.fingeringCount == 0) {
    // An empty first fingering with fingerings behind it: the song is
    // empty as the editor counts it, but the user must hear why.
    if (const auto notice = music::GapNoticeOf(song.gap)) return Problem{Cp437(notice->line1), Cp437(notice->line2)};
    return Problem{"Das Lied hat noch keinen Griff :", file};
  }
  song.music = music::MusicOf(app.fingeringTable, app.fingeringCount);
  if (song.music.damagedFingering != 0) {
    return Problem{"Die Liederdatei ist beschädigt :"_cp,
                   file + ", Griff" + NumberText(song.music.damagedFingering)};
  }
  return std::nullopt;
}

void ShowBox(App& app, const std::string& title, const std::string& line1,
             const std::string& line2) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.settings.messageTitle = title;
  kit.MessageOk(line1, line2);
  kit.MouseShow();
}

void ShowProblem(App& app, const Problem& problem) {
  ShowBox(app, "Fehler", problem.line1, problem.line2);
}

ModuleOutcome RunModule(Platform& platform, const std::string& screenTitle,
                        const std::string& mainProgram, const std::function<void(App&)>& screen) {
  Kit kit(platform);
  App app(platform, kit);
  ModuleOutcome outcome;
  try {
    if (!StartUpScreen(app)) {
      outcome.exitCode = app.exitCode;
      platform.screen.Present();
      return outcome;
    }
    // Started by itself the module takes the folder as the main program
    // does; started by the main program it takes over the lock handed on.
    app.homeLock = LockHomeDirectory(app.homeDirectory);
    if (!app.homeLock) {
      outcome.exitCode = 1;
      outcome.errorReport = kHomeDirectoryInUse;
      platform.screen.Present();
      return outcome;
    }
    app.screenTitle = screenTitle;
    // The status row names the current song, as in the main program; what
    // cannot be read here the module's own reading reports.
    try {
      ReadCurrentSong(app, Access::ReadOnly);
    } catch (const RunTimeError&) {
      app.currentSongName.clear();
    }
    DrawScreenFrame(app);
    app.chainPath = mainProgram;
    try {
      screen(app);
    } catch (const RunTimeError& error) {
      platform.speaker.Beep();
      ShowProblem(
          app, {"  Fehler aufgetreten ! ", "   Fehlercode :  " + NumberText(error.number) + " "});
    }
    outcome.chainPath = app.chainPath;
    outcome.homeLock = app.homeLock;
  } catch (const HangUp& hangUp) {
    // As the main program ends and as a shell reports a process a signal
    // ended.
    outcome.exitCode = 128 + hangUp.signal;
  }
  platform.screen.Present();
  return outcome;
}

}  // namespace zd::modules
