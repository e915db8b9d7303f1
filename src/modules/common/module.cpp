// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the current song for a module, its message box and the way back.
#include "modules/common/module.h"

#include "platform/cp437.h"
#include "platform/errors.h"
#include "screenkit/screen_frame.h"
#include "store/additions_file.h"
#include "store/data_files.h"
#include "store/fingering_table.h"
#include "store/home_lock.h"
#include "store/record_files.h"
#include "store/sha256.h"
#include "store/song_files.h"
#include "store/song_names.h"

namespace zd {

// Reads the current song of a folder into a ModuleSong, shows its problems in the kit's message
// box, and runs a module's screen from start-up to its way back. Both ReadModuleSong overloads end
// in ReadSongInto, which goes through name, notes, speed and music in a fixed order and stops at
// the first Problem. RunModule starts the kit, takes the folder's lock and draws the frame before
// it calls the screen function. That function usually calls ReadModuleSong itself, so the reading
// here for the status row doesn't replace it.
void DrawScreenFrame(ModuleApp& app) {
  const SongStatus status = CurrentSongStatus(app);
  DrawScreenFrame(app, status.label, status.boxed);
}

}  // namespace zd

namespace zd::modules {
namespace {

Problem Unreadable(const std::string& file, int errorNumber) {
  return {"Die Datei " + file + " ist nicht lesbar,", "Fehlercode :" + NumberText(errorNumber)};
}

// The reading of ReadModuleSong over the parts of the state it fills.
std::optional<Problem> ReadSongInto(const std::string& homeDirectory, std::string& currentSongName,
                                    std::string& currentSongText, SongInMemory& app,
                                    ModuleSong& song, bool emptySong = false) {
  try {
    ReadCurrentSong(homeDirectory, currentSongName, currentSongText, Access::ReadOnly);
  } catch (const RunTimeError& error) {
    return Unreadable(kCurrentSongFile.FileName(), error.number);
  }
  if (currentSongName.empty())
    return Problem{"Kein aktuelles Lied :", "Bitte erst Datei öffnen !"_cp};
  // From here on `song` fills step by step, so a Problem returned further down leaves it partly
  // set.
  song.name = currentSongName;
  song.text = currentSongText;
  const std::string file = song.name + kSongFile.extension;
  try {
    // Called just for its exception: a name the file layer refuses is then reported as a bad name,
    // not as an unreadable file with an error number.
    SongFileName(song.name, kSongFile.extension);
  } catch (const RunTimeError&) {
    return Problem{"Der Liedname ist kein Dateiname :"_cp, "'" + song.name + "'"};
  }
  try {
    // Tells a missing song file apart from one that fails to load, before the notes are read.
    RecordFile probe = OpenSongFile(homeDirectory, song.name, Access::ReadOnly);
    if (!probe.Exists()) return Problem{"Die Liederdatei fehlt :", file};
    probe.Close();
    LoadSongNotes(app, Access::ReadOnly);
    CountFingerings(app);
  } catch (const RunTimeError& error) {
    return Unreadable(file, error.number);
  }
  try {
    song.speedSetting = ReadSpeedSetting(homeDirectory, Access::ReadOnly);
  } catch (const RunTimeError& error) {
    return Unreadable(kSpeedFile.FileName(), error.number);
  }
  song.speed = music::SpeedValue(song.speedSetting);
  // Needs the count from CountFingerings: with fingerings 1 to 3 and 5 in use the count is 3, and
  // the gap concerns number 5.
  song.gap = music::GapOf(app.fingeringTable, app.fingeringCount);
  if (app.fingeringCount == 0) {
    // An empty first fingering with fingerings behind it: the song is
    // empty as the editor counts it, but the user must hear why.
    if (const auto notice = music::GapNoticeOf(song.gap))
      return Problem{Cp437(notice->line1), Cp437(notice->line2)};
    // The caller gets name, text, speed and gap; music, additions and checksum keep their
    // defaults.
    if (emptySong) return std::nullopt;
    return Problem{"Das Lied hat noch keinen Griff :", file};
  }
  song.music = music::MusicOf(app.fingeringTable, app.fingeringCount, app.additions);
  // Additions that didn't match are left out, so an export can't carry them along with this song.
  song.additions = app.additionsState == AdditionsState::kMatched ? app.additions : SongAdditions{};
  // Made from the counted fingerings in memory, not from the bytes on disk.
  song.songChecksum = Sha256Hex(SongFileOf(app.fingeringTable, app.fingeringCount));
  song.additionsState = app.additionsState;
  song.additionsProblems = app.additionsProblems;
  // Problems from loading come first, those from making the music after them, so the report need
  // not be in line order.
  song.additionsProblems.insert(song.additionsProblems.end(), song.music.problems.begin(),
                                song.music.problems.end());
  // 0 means no damage; otherwise it is the number of the fingering named to the user.
  if (song.music.damagedFingering != 0) {
    return Problem{"Die Liederdatei ist beschädigt :"_cp,
                   file + ", Griff" + NumberText(song.music.damagedFingering)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Problem> ReadModuleSong(ModuleApp& app, ModuleSong& song, bool emptySong) {
  return ReadSongInto(app.homeDirectory, app.currentSongName, app.currentSongText, app, song,
                      emptySong);
}

std::optional<Problem> ReadModuleSong(const std::string& homeDirectory, ModuleSong& song) {
  std::string currentSongName;
  std::string currentSongText;
  // Built while the name is still empty; ReadSongInto fills that same string before it loads the
  // notes. Both strings are declared first and so outlive `memory`.
  SongInMemory memory(homeDirectory, currentSongName);
  return ReadSongInto(homeDirectory, currentSongName, currentSongText, memory, song);
}

void ShowBox(ModuleApp& app, const std::string& title, const std::string& line1,
             const std::string& line2) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.settings.messageTitle = title;
  kit.MessageOk(line1, line2);
  kit.MouseShow();
}

void ShowProblem(ModuleApp& app, const Problem& problem) {
  ShowBox(app, "Fehler", problem.line1, problem.line2);
}

std::vector<std::string> AdditionsReport(const ModuleSong& song) {
  // One notice stands for the whole file here; single lines are not listed.
  if (song.additionsState == AdditionsState::kUnmatched) return {kAdditionsUnmatched};
  std::vector<std::string> lines;
  for (const AdditionsProblem& problem : song.additionsProblems) {
    lines.push_back(AdditionsFileName(song.name) + ", Zeile " + std::to_string(problem.line) +
                    ": " + problem.reason);
  }
  return lines;
}

void ShowAdditionsReport(ModuleApp& app, const ModuleSong& song) {
  const std::vector<std::string> lines = AdditionsReport(song);
  if (lines.empty()) return;
  if (song.additionsState == AdditionsState::kUnmatched) {
    // The notice in two lines, split after its colon.
    const std::string text = kAdditionsUnmatched;
    // The first part keeps the colon, the second skips the colon and the blank after it: "Ab: cd"
    // gives "Ab:" and "cd". The notice must therefore contain a colon followed by one blank.
    const std::size_t colon = text.find(':');
    ShowBox(app, "Zusatzangaben", Cp437(text.substr(0, colon + 1)), Cp437(text.substr(colon + 2)));
    return;
  }
  // At least one line exists here. With three lines the box shows the first and speaks of 2 more.
  const std::size_t more = lines.size() - 1;
  ShowBox(app, "Zusatzangaben", Cp437(lines[0]),
          more == 0 ? "Diese Zeile bleibt unbeachtet."
                    : "Dazu " + std::to_string(more) +
                          (more == 1 ? " weitere Zeile" : " weitere Zeilen") + ", unbeachtet.");
}

ModuleOutcome RunModule(Platform& platform, const std::string& screenTitle,
                        const std::string& mainProgram,
                        const std::function<void(ModuleApp&)>& screen) {
  Kit kit(platform);
  ModuleApp app(platform, kit);
  ModuleOutcome outcome;
  try {
    // Both early returns leave chainPath empty, so no program is started in the module's place.
    if (!StartUpScreen(app)) {
      outcome.exitCode = 1;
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
      ReadCurrentSong(app.homeDirectory, app.currentSongName, app.currentSongText,
                      Access::ReadOnly);
    } catch (const RunTimeError&) {
      app.currentSongName.clear();
    }
    DrawScreenFrame(app);
    // Set before the screen runs, so that the screen can replace it with another program.
    app.chainPath = mainProgram;
    try {
      // A RunTimeError ends just the screen, and the way back below still holds. A HangUp passes
      // on to the outer handler and skips it: chainPath stays empty, and SIGTERM (15) gives exit
      // code 143.
      screen(app);
    } catch (const RunTimeError& error) {
      platform.speaker.Beep();
      ShowProblem(
          app, {"  Fehler aufgetreten ! ", "   Fehlercode :  " + NumberText(error.number) + " "});
    }
    outcome.chainPath = app.chainPath;
    // A shared copy keeps the folder locked after `app` is destroyed on return.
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
