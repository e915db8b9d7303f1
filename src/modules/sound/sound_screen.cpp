// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module's screen: drawing, keys, and the exports on F2 and F3.
#include "modules/sound/sound_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "modules/common/module.h"
#include "modules/sound/export.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "store/record_files.h"
#include "store/song_names.h"
#include "store/staff_lines.h"

namespace zd::sound {
namespace {

constexpr int kPictureColour = Attr(Fore::Black, Back::Cyan);  // the staff, as in the editor
constexpr int kPictureLeft = 3;
constexpr int kPictureTop = 5;
constexpr int kPictureRows = 16;

constexpr int kPanelTop = 4;
constexpr int kPanelLeft = 40;
constexpr int kPanelHeight = 18;
constexpr int kPanelWidth = 39;
constexpr int kTextLeft = kPanelLeft + 2;
constexpr int kTextWidth = kPanelWidth - 4;
constexpr int kBarWidth = kTextWidth;

constexpr int kGapRow = 3;
constexpr int kNoticeRow = 22;
constexpr int kButtonRow = 23;
constexpr int kNoticeColour = Attr(Fore::Yellow, Back::Black);  // on the desktop

constexpr double kTempoStep = 10;
constexpr double kSlowest = 1;
constexpr double kFastest = 1000;

std::string Clock(double seconds) {
  const long whole = static_cast<long>(std::floor(seconds + 1e-9));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

class SoundPlayer {
 public:
  SoundPlayer(ModuleApp& app, const modules::ModuleSong& song, const std::string& soundFont,
              std::unique_ptr<Synthesizer> synth, const SoundDevices& devices)
      : app_(app),
        kit_(app.kit),
        song_(song),
        soundFont_(soundFont),
        synth_(std::move(synth)),
        player_(song.music, song.speed),
        devices_(devices) {
    output_ = devices.openOutput(*synth_, player_, &tried_);
  }
  // Also when the terminal goes away while a song plays: the kit must not
  // call back into a screen that is gone.
  ~SoundPlayer() {
    output_.reset();
    kit_.idleHook = [] {};
    app_.platform.input.NoWakeUp();
  }
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void Run();

 private:
  void DrawStatic();
  void DrawMoving();
  void DrawStaff(const music::Chord& chord);
  void Line(int row, const std::string& text);
  void AskForWakeUp(const Player::Position& now);
  void WatchOutput();
  void TryOutputAgain();
  void DrawNotice();
  void Export(const std::string& extension);
  const music::Chord& ChordAt(int index) const {
    return song_.music.chords[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(song_.music.chords.size()) - 1))];
  }

  ModuleApp& app_;
  Kit& kit_;
  const modules::ModuleSong& song_;
  const std::string soundFont_;
  std::unique_ptr<Synthesizer> synth_;
  Player player_;
  const SoundDevices& devices_;
  std::unique_ptr<AudioOutput> output_;
  bool lost_ = false;  // the output went away while the song played
  std::vector<Cell> desktopUnderNotice_;
  std::string tried_;
  // The last export: the file and what became of it, on two rows, since a
  // name of eight letters with its message does not fit on one.
  std::string exportLine_;
  std::string exportDetail_;
  int shownIndex_ = -1;
};

void SoundPlayer::Line(int row, const std::string& text) {
  std::string cut = text.substr(0, static_cast<std::size_t>(kTextWidth));
  cut.resize(static_cast<std::size_t>(kTextWidth), ' ');
  kit_.Print(row, kTextLeft, cut, kit_.settings.dialogTextColour);
}

void SoundPlayer::DrawStatic() {
  const KitSettings& s = kit_.settings;
  kit_.MouseHide();
  kit_.OpenWindow(kPanelTop, kPanelLeft, kPanelHeight, kPanelWidth, s.dialogColour, s.dialogFrame,
                  s.dialogShadow);
  for (int row = kPanelTop + 1; row < kPanelTop + kPanelHeight - 1; ++row) {
    kit_.Print(row, kPanelLeft + 1, std::string(kPanelWidth - 2, ' '), s.dialogTextColour);
  }
  kit_.WindowTitle(2, " Sound ", s.dialogTitleColour);
  Line(6, "Lied    : " + song_.name);
  std::string text = song_.text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  // A song text has room for 40 letters, the panel beside the label for 25:
  // a longer one goes on over the next row, broken at a blank where one
  // leaves both parts short enough.
  constexpr std::size_t kTextRoom = kTextWidth - 10;
  std::string rest;
  if (text.size() > kTextRoom) {
    std::size_t cut = text.rfind(' ', kTextRoom);
    if (cut == std::string::npos || text.size() - cut - 1 > kTextRoom) cut = kTextRoom;
    rest = text.substr(cut);
    text.resize(cut);
    rest.erase(0, rest.find_first_not_of(' '));
  }
  Line(7, "          " + text);
  Line(8, rest.empty() ? "" : "          " + rest);

  Screen& screen = app_.platform.screen;
  for (int col = kPictureLeft; col <= Screen::kCols; ++col) {
    desktopUnderNotice_.push_back(screen.Get(kNoticeRow, col));
  }
  // What the song leaves out stands above the picture; what to do about it
  // below, where no notice about the sound needs the row.
  if (const auto gap = music::GapNoticeOf(song_.gap)) {
    kit_.Print(kGapRow, kPictureLeft, Cp437(gap->line1), kNoticeColour);
  }
  DrawNotice();
  struct Button {
    std::string text;
    uint16_t key;
  };
  const Button buttons[] = {
      {"Leertaste", keys::kSpace}, {"\x11", keys::kLeft},     {"\x10", keys::kRight},
      {"Pos1", keys::kHome},       {"+", keys::CharKey('+')}, {"-", keys::CharKey('-')},
      {"F2 WAV", keys::kF2},       {"F3 MIDI", keys::kF3},    {"Esc zurück"_cp, keys::kEsc},
  };
  // Each button is its text with a blank either side, its shadow, a gap.
  int col = kPictureLeft;
  for (const Button& b : buttons) {
    kit_.AddButton(kButtonRow, col, b.text, b.key);
    col += Kit::VisibleLength(b.text) + 4;
  }
  kit_.MouseShow();
}

// The row below the picture says what is missing and what still works.
void SoundPlayer::DrawNotice() {
  std::string notice;
  if (lost_) {
    notice = "Tonausgabe verloren: Leertaste versucht es neu, F2 und F3 gehen.";
  } else if (!output_) {
    notice = "Keine Tonausgabe (versucht: " + tried_ + "), F2 und F3 gehen.";
  }
  if (notice.empty()) {
    if (const auto gap = music::GapNoticeOf(song_.gap)) {
      kit_.Print(kNoticeRow, kPictureLeft, Cp437(gap->line2), kNoticeColour);
    }
    return;
  }
  notice.resize(Screen::kCols - kPictureLeft, ' ');
  kit_.Print(kNoticeRow, kPictureLeft, notice, kNoticeColour);
}

// A device that stopped taking samples (its sound server died) is given
// up; the song stands where the last samples left it.
void SoundPlayer::WatchOutput() {
  if (!output_ || !output_->Lost()) return;
  AudioOutput::Abandon(std::move(output_));
  lost_ = true;
  DrawNotice();
}

void SoundPlayer::TryOutputAgain() {
  output_ = devices_.openOutput(*synth_, player_, &tried_);
  if (!output_) {
    app_.platform.speaker.Beep();
    return;
  }
  lost_ = false;
  kit_.MouseHide();
  for (std::size_t i = 0; i < desktopUnderNotice_.size(); ++i) {
    app_.platform.screen.Put(kNoticeRow, kPictureLeft + static_cast<int>(i),
                             desktopUnderNotice_[i]);
  }
  DrawNotice();
  kit_.MouseShow();
}

void SoundPlayer::DrawStaff(const music::Chord& chord) {
  const FingeringEntry& entry = app_.fingeringTable[static_cast<std::size_t>(chord.number)];
  const StaffTexts lines = StaffLines(entry, app_.platform.screen.AsciiOnly());
  // The five staff lines and the ledger lines next to them stay in view;
  // higher or lower notes move the picture so that they are seen.
  int highest = music::kBottomPosition;
  int lowest = music::kTopPosition;
  for (const music::Note& note : chord.notes) {
    highest = std::min(highest, note.position);
    lowest = std::max(lowest, note.position);
  }
  int first = 7;
  if (lowest > first + kPictureRows - 1) first = lowest - kPictureRows + 1;
  if (highest < first) first = highest;
  first = std::clamp(first, 1, kStaffPositions - kPictureRows + 1);

  std::string title = " Griff-Nr." + NumberText(chord.number) + " (" +
                      (chord.value.given ? "1/" + std::to_string(chord.value.denominator) : "") +
                      ")";
  title.resize(kStaffWidth, ' ');
  kit_.Print(kPictureTop, kPictureLeft, title, kPictureColour);
  for (int i = 0; i < kPictureRows; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(first + i)];
    kit_.Print(kPictureTop + 1 + i, kPictureLeft, line.substr(0, kStaffWidth), kPictureColour);
  }
}

void SoundPlayer::DrawMoving() {
  WatchOutput();
  const Player::Position now = player_.Now();
  const int shown = std::min(now.index, now.count - 1);
  const music::Chord& chord = ChordAt(shown);

  Line(9, "Tempo   : " + Number(now.tempo) + " Viertel/min");
  Line(10, now.tempo != song_.speed ? "          (sonst " + Number(song_.speed) + ")" : "");
  Line(11, "Griff " + std::to_string(shown + 1) + " von " + std::to_string(now.count));
  const double done = now.total > 0 ? now.elapsed / now.total : 0;
  const int filled = std::clamp(static_cast<int>(std::lround(done * kBarWidth)), 0, kBarWidth);
  kit_.Print(12, kTextLeft,
             std::string(static_cast<std::size_t>(filled), '\xDB') +
                 std::string(static_cast<std::size_t>(kBarWidth - filled), '\xB0'),
             kit_.settings.dialogTextColour);
  Line(13, Clock(now.elapsed) + " von " + Clock(now.total));

  std::string names;
  for (const music::Note& note : chord.notes)
    names += (names.empty() ? "" : " ") + music::NoteName(note.pitch);
  Line(15, "Noten   : " + names);
  Line(16, chord.value.given ? "Dauer   : 1/" + std::to_string(chord.value.denominator)
                             : "Dauer   : keine, gespielt als 1/4");
  const std::string state = lost_        ? "Tonausgabe verloren"
                            : !output_   ? "Wiedergabe aus"
                            : now.ended  ? "Ende des Liedes"
                            : now.paused ? "Pause"
                                         : "spielt";
  Line(18, "Zustand : " + state);
  Line(19, exportLine_);
  Line(20, exportDetail_);
  if (shown != shownIndex_) {
    DrawStaff(chord);
    shownIndex_ = shown;
  }
  AskForWakeUp(now);
}

// The screen changes when a fingering ends or a second of the clock passes;
// it asks to be woken for the earlier of the two, and not at all while
// nothing plays.
void SoundPlayer::AskForWakeUp(const Player::Position& now) {
  Input& input = app_.platform.input;
  if (!output_ || now.paused || now.ended) {
    input.NoWakeUp();
    return;
  }
  const double toSecond = std::floor(now.elapsed + 1e-9) + 1 - now.elapsed;
  const double wait = std::min(now.toNextChord, toSecond);
  input.WakeAfter(std::chrono::milliseconds(std::max(10L, std::lround(wait * 1000) + 5)));
}

void SoundPlayer::Export(const std::string& extension) {
  const std::string file = song_.name + extension;
  Line(19, "Schreibe " + file + " ...");
  Line(20, "");
  exportDetail_.clear();
  app_.platform.screen.Present();
  const double tempo = player_.Now().tempo;
  try {
    const std::string path = app_.homeDirectory + "/" + SongFileName(song_.name, extension);
    if (extension == ".wav") {
      if (!FitsInWav(song_.music, tempo)) {
        exportLine_ = file + " nicht geschrieben :";
        exportDetail_ = Cp437(kTooLongForWav);
        return;
      }
      std::string why;
      // A synthesizer of its own: the one playing goes on meanwhile.
      std::unique_ptr<Synthesizer> synth = OpenFluidSynth(soundFont_, &why);
      if (!synth) {
        exportLine_ = file + " nicht geschrieben :";
        exportDetail_ = why;
        return;
      }
      WriteWavFile(app_.homeDirectory, path, *synth, song_.music, tempo);
    } else {
      WriteWholeFile(app_.homeDirectory, path, MidiBytes(song_.name, song_.music, tempo));
    }
    exportLine_ = file + " geschrieben";
    exportDetail_ = "mit Tempo " + Number(tempo) + " Viertel/min";
    if (song_.gap.emptyFingering != 0) {
      exportDetail_ = "bis Griff " + std::to_string(song_.gap.emptyFingering - 1) + ", Griff " +
                      std::to_string(song_.gap.emptyFingering) + " ist leer";
    }
  } catch (const RunTimeError& error) {
    exportLine_ = file + " nicht geschrieben,";
    exportDetail_ = error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number);
  }
}

void SoundPlayer::Run() {
  DrawStatic();
  kit_.idleHook = [this] { DrawMoving(); };
  for (;;) {
    DrawMoving();
    const uint16_t key = kit_.GetKey(0);
    const Player::Position now = player_.Now();
    const int shown = std::min(now.index, now.count - 1);
    if (key == keys::kEsc) break;
    if (key == keys::kSpace) {
      if (lost_) {
        TryOutputAgain();
      } else {
        player_.TogglePause();
      }
    }
    if (key == keys::kLeft) player_.Seek(shown - 1);
    if (key == keys::kRight) player_.Seek(shown + 1);
    if (key == keys::kHome) player_.Seek(0);
    if (keys::CharCode(key) == '+') player_.SetTempo(std::min(kFastest, now.tempo + kTempoStep));
    if (keys::CharCode(key) == '-') player_.SetTempo(std::max(kSlowest, now.tempo - kTempoStep));
    if (key == keys::kF2) Export(".wav");
    if (key == keys::kF3) Export(".mid");
  }
  output_.reset();  // silence before the way back
  kit_.CloseWindow();
}

}  // namespace

std::string SoundScreenTitle() {
  return "Sound :  das Lied anhören"_cp;
}

void SoundScreen(ModuleApp& app, const SoundDevices& devices) {
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(app, song)) {
    modules::ShowProblem(app, *problem);
    return;
  }
  // Said once, before the song is shown without what could not be used.
  modules::ShowAdditionsReport(app, song);
  const std::string soundFont = devices.findSoundFont();
  if (soundFont.empty()) {
    modules::ShowProblem(app, {"Keine Klangdatei gefunden :", "TimGM6mb.sf2 (timgm6mb-soundfont)"});
    return;
  }
  std::string why;
  std::unique_ptr<Synthesizer> synth = OpenFluidSynth(soundFont, &why);
  if (!synth) {
    modules::ShowProblem(app, {"Kein Klang :", why});
    return;
  }
  SoundPlayer(app, song, soundFont, std::move(synth), devices).Run();
}

}  // namespace zd::sound
