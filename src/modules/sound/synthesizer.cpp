// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// FluidSynth behind the synthesizer seam.
#include "modules/sound/synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zd::sound {
namespace {

// Owns both FluidSynth handles and deletes them itself. All notes go to MIDI channel 0 at one
// fixed velocity, so every key is struck equally hard.
class FluidSynthesizer : public Synthesizer {
 public:
  FluidSynthesizer(fluid_settings_t* settings, fluid_synth_t* synth)
      : settings_(settings), synth_(synth) {}
  ~FluidSynthesizer() override {
    // The synth goes first because it still refers to the settings it was created from.
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  void NoteOn(int key) override { fluid_synth_noteon(synth_, 0, key, kVelocity); }
  void NoteOff(int key) override { fluid_synth_noteoff(synth_, 0, key); }
  void AllNotesOff() override { fluid_synth_all_notes_off(synth_, 0); }
  void Render(float* left, float* right, int frames) override {
    // Offset 0 and step 1 for each side give two separate buffers, not interleaved stereo. The
    // filters then work on them in place, the limiter last, because removing the offset can still
    // shift the peaks it has to hold down.
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
    dcBlocker_.Apply(left, right, frames);
    limiter_.Apply(left, right, frames);
  }

 private:
  DcBlocker dcBlocker_;
  Limiter limiter_;
  static constexpr int kVelocity = 100;
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

// FluidSynth writes its messages to standard error, which is the terminal
// the screen is drawn on.
void QuietFluidSynth() {
  // A null function makes FluidSynth drop the messages of that level. The setting is global to the
  // library, not tied to one synth.
  for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

}  // namespace

// The share of the missing gain won back with each sample: after kRelease seconds about 63 % of it
// has returned.
Limiter::Limiter(int sampleRate) : recovery_(1 - std::exp(-1.0 / (kRelease * sampleRate))) {
  std::fill(std::begin(allowed_), std::end(allowed_), 1.0);
}

void Limiter::Apply(float* left, float* right, int frames) {
  for (int i = 0; i < frames; ++i) {
    const double peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
    // Both sides share one gain, which keeps the stereo balance. A peak at twice the ceiling
    // allows 0.5.
    const double newest = peak > kCeiling ? kCeiling / peak : 1.0;
    // The sample going out allows its own gain; one k places behind it
    // allows a gain that ramps from its own up to 1, so that the gain is
    // down by the time a loud peak goes out. The least of them all holds,
    // and no sample passes the ceiling.
    double gain = std::min(1.0, gain_ + (1 - gain_) * recovery_);
    // Slot at_ holds the oldest sample, the one going out now, and k counts towards the newest,
    // which is not in the ring yet. An allowed gain of 0.5 thus starts just below 1 and falls by
    // 0.5 / (kLookAhead + 1) per sample, reaching 0.5 when its peak goes out.
    for (int k = 0; k <= kLookAhead; ++k) {
      const double a = k == kLookAhead ? newest : allowed_[(at_ + k) % kLookAhead];
      if (a < 1.0) gain = std::min(gain, a + (1 - a) * k / (kLookAhead + 1));
    }
    gain_ = gain;
    // Read before the slot is overwritten: the output runs kLookAhead samples behind the input.
    const float outLeft = delayedLeft_[at_];
    const float outRight = delayedRight_[at_];
    delayedLeft_[at_] = left[i];
    delayedRight_[at_] = right[i];
    allowed_[at_] = newest;
    at_ = (at_ + 1) % kLookAhead;
    left[i] = static_cast<float>(outLeft * gain);
    right[i] = static_cast<float>(outRight * gain);
  }
}

DcBlocker::DcBlocker(int sampleRate) : pole_(std::exp(-2 * M_PI * kLowestPassed / sampleRate)) {}

void DcBlocker::Apply(float* left, float* right, int frames) {
  Apply(left_, left, frames);
  Apply(right_, right, frames);
}

// A steady input adds no difference, so its output only shrinks by pole_ per sample: from a
// channel at zero, a constant 1 gives 1, pole_, pole_ squared and so on. The channel carries over
// between blocks, which avoids a jump at their borders.
void DcBlocker::Apply(Channel& channel, float* samples, int frames) const {
  for (int i = 0; i < frames; ++i) {
    const double in = samples[i];
    channel.out = in - channel.in + pole_ * channel.out;
    channel.in = in;
    samples[i] = static_cast<float>(channel.out);
  }
}

std::string FindSoundFont() {
  std::vector<std::string> folders = {"/usr/share/sounds/sf2", "/usr/share/soundfonts",
                                      "/usr/local/share/soundfonts"};
  if (const char* home = std::getenv("HOME"))
    folders.push_back(std::string(home) + "/.local/share/soundfonts");
  // The name outranks the folder: the first name in the last folder is preferred to the second
  // name in the first.
  for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2"}) {
    for (const std::string& folder : folders) {
      // With an error code the check returns false for a folder it cannot read instead of
      // throwing.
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
    // Set before the synth is created, which takes its sample rate from them.
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    synth = new_fluid_synth(settings);
  }
  if (!synth) {
    if (settings) delete_fluid_settings(settings);
    *why = "FluidSynth startet nicht";
    return nullptr;
  }
  // From here the result owns both handles, so the early return below frees them.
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
