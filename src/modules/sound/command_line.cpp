// The exports of ziridavi-sound from the command line.
#include "modules/sound/command_line.h"

#include "modules/common/module.h"
#include "modules/sound/export.h"
#include "modules/sound/player.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::sound {

int ExportCurrentSong(const std::string& homeDirectory, const std::string& option,
                      const std::string& file, std::string* message) {
  if (option != "--wav" && option != "--midi") {
    *message = "Aufruf: ziridavi-sound [--wav DATEI | --midi DATEI]";
    return 1;
  }
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(homeDirectory, song)) {
    *message = Cp437ToUtf8(problem->line1 + " " + problem->line2);
    return 1;
  }
  try {
    if (option == "--midi") {
      WriteWholeFile(file, MidiBytes(song.name, song.music, song.speed));
      return 0;
    }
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
    WriteWavFile(file, *synth, song.music, song.speed);
  } catch (const RunTimeError& error) {
    *message = file + " nicht geschrieben, Fehlercode " + std::to_string(error.number);
    return 1;
  }
  return 0;
}

int ExportCurrentSong(ModuleApp& app, const std::string& option, const std::string& file,
                      std::string* message) {
  return ExportCurrentSong(app.homeDirectory, option, file, message);
}

}  // namespace zd::sound
