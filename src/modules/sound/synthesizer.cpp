// FluidSynth behind the synthesizer seam.
#include "modules/sound/synthesizer.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zd::sound {
namespace {

class FluidSynthesizer : public Synthesizer {
 public:
  FluidSynthesizer(fluid_settings_t* settings, fluid_synth_t* synth)
      : settings_(settings), synth_(synth) {}
  ~FluidSynthesizer() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  void NoteOn(int key) override { fluid_synth_noteon(synth_, 0, key, kVelocity); }
  void NoteOff(int key) override { fluid_synth_noteoff(synth_, 0, key); }
  void AllNotesOff() override { fluid_synth_all_notes_off(synth_, 0); }
  void Render(float* left, float* right, int frames) override {
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
  }

 private:
  static constexpr int kVelocity = 100;
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

// FluidSynth writes its messages to standard error, which is the terminal
// the screen is drawn on.
void QuietFluidSynth() {
  for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

}  // namespace

std::string FindSoundFont() {
  std::vector<std::string> folders = {"/usr/share/sounds/sf2", "/usr/share/soundfonts",
                                      "/usr/local/share/soundfonts"};
  if (const char* home = std::getenv("HOME"))
    folders.push_back(std::string(home) + "/.local/share/soundfonts");
  for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2"}) {
    for (const std::string& folder : folders) {
      std::error_code error;
      const std::string path = folder + "/" + name;
      if (std::filesystem::is_regular_file(path, error)) return path;
    }
  }
  return "";
}

std::unique_ptr<Synthesizer> OpenFluidSynth(const std::string& soundFont, std::string* why) {
  QuietFluidSynth();
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  if (settings) {
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    synth = new_fluid_synth(settings);
  }
  if (!synth) {
    if (settings) delete_fluid_settings(settings);
    *why = "FluidSynth startet nicht";
    return nullptr;
  }
  auto result = std::make_unique<FluidSynthesizer>(settings, synth);
  const int font = fluid_synth_sfload(synth, soundFont.c_str(), 1);
  if (font == FLUID_FAILED) {
    *why = "Klangdatei nicht lesbar: " + soundFont;
    return nullptr;
  }
  fluid_synth_program_select(synth, 0, font, 0, kNylonGuitar);
  return result;
}

}  // namespace zd::sound
