// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports of ziridavi-sound from the command line.
#include "modules/sound/command_line.h"

#include "modules/common/export_text.h"
#include "modules/common/module.h"
#include "modules/sound/export.h"
#include "modules/sound/player.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::sound {

// Serves the exports without a terminal: the usage text, and a function that reads the folder's
// current song, collects notices about it and writes it as MIDI or WAV. MIDI needs only the song,
// while WAV also needs a sound font and a synthesizer, which are looked for after the length
// check. The exit code tells success from failure, since the message may hold notices even when
// the file was written.
std::string UsageText() {
  return std::string(kUsageLine) +
         "\n"
         "Spielt das aktuelle Lied des Liederordners (des aktuellen Verzeichnisses)\n"
         "mit einer Konzertgitarre. Mit einer dieser Optionen schreibt es das Lied\n"
         "mit der gespeicherten Geschwindigkeit ohne Terminal in DATEI und endet:\n"
         "\n"
         "      --wav DATEI     als WAV (16 Bit, Stereo, 44,1 kHz)\n"
         "      --midi DATEI    als MIDI-Datei\n"
         "  -h, --help          diesen Text zeigen\n"
         "  -V, --version       die Version zeigen\n"
         "\n"
         "Exit-Status: 0 geschrieben, 1 Fehler (eine Zeile sagt warum), 128+n Signal n.\n"
         "Mehr in: man ziridavi-sound\n";
}

int ExportCurrentSong(const std::string& homeDirectory, const std::string& option,
                      const std::string& file, std::string* message,
                      const std::function<bool()>& keepGoing) {
  // Checked before the song is read, so a wrong call gets the usage line whatever the folder
  // holds.
  if ((option != "--wav" && option != "--midi") || file.empty()) {
    *message = kUsageLine;
    return 1;
  }
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(homeDirectory, song)) {
    *message = Cp437ToUtf8(problem->line1 + " " + problem->line2);
    return 1;
  }
  // Written all the same, but the user hears what the song leaves out.
  if (const auto gap = music::GapNoticeOf(song.gap)) *message = gap->line1 + " " + gap->line2;
  // And what of the additions file was not used.
  for (const std::string& line : modules::AdditionsReport(song)) {
    // Notices are joined by line breaks, with none before the first, so a song with a gap and two
    // report lines gives three lines.
    if (!message->empty()) *message += "\n";
    *message += line;
  }
  try {
    if (option == "--midi") {
      // Asked just once, because the MIDI bytes are made in memory in one go and then written.
      if (!keepGoing()) return 1;
      WriteWholeFile(homeDirectory, file, MidiBytes(song.name, song.music, song.speed));
      return 0;
    }
    // Tested here to give a readable reason before a synthesizer is opened; WriteWavFile would
    // answer the same song with RunTimeError 61.
    if (!FitsInWav(song.music, song.speed)) {
      *message = file + ": " + kTooLongForWav;
      return 1;
    }
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
      *message = "Keine Klangdatei gefunden: TimGM6mb.sf2 (timgm6mb-soundfont)";
      return 1;
    }
    std::string why;
    std::unique_ptr<Synthesizer> synth = OpenFluidSynth(soundFont, &why);
    if (!synth) {
      *message = why;
      return 1;
    }
    // False means that keepGoing stopped the rendering. No reason is added then, but notices from
    // above stay in the message.
    if (!WriteWavFile(homeDirectory, file, *synth, song.music, song.speed, keepGoing)) return 1;
  } catch (const RunTimeError& error) {
    *message = modules::NotWritten(file, error);
    return 1;
  }
  return 0;
}

int ExportCurrentSong(ModuleApp& app, const std::string& option, const std::string& file,
                      std::string* message, const std::function<bool()>& keepGoing) {
  // Only the home directory is taken from the app, so both overloads give the same file and
  // messages.
  return ExportCurrentSong(app.homeDirectory, option, file, message, keepGoing);
}

}  // namespace zd::sound
