// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// FluidSynth's audio drivers as the live output.
#include "modules/sound/audio_output.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zd::sound {
namespace {

// Sound libraries (ALSA above all) write their complaints straight to
// standard error, which is the terminal: while a driver is opened or
// closed, standard error goes nowhere.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

struct Feed {
  Synthesizer* synth;
  Player* player;
};

int Pull(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
  auto* feed = static_cast<Feed*>(data);
  for (int i = 0; i < nfx; ++i) {
    if (fx && fx[i]) std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(len));
  }
  if (nout >= 2 && out[0] && out[1]) {
    feed->player->Render(feed->synth, out[0], out[1], len);
  } else {
    feed->player->Render(nullptr, nullptr, nullptr, len);
  }
  return FLUID_OK;
}

class FluidOutput : public AudioOutput {
 public:
  FluidOutput(std::unique_ptr<Feed> feed, fluid_settings_t* settings, fluid_audio_driver_t* driver)
      : feed_(std::move(feed)), settings_(settings), driver_(driver) {}
  ~FluidOutput() override {
    QuietStandardError quiet;
    delete_fluid_audio_driver(driver_);
    delete_fluid_settings(settings_);
  }

 private:
  std::unique_ptr<Feed> feed_;
  fluid_settings_t* settings_;
  fluid_audio_driver_t* driver_;
};

// The audio drivers this FluidSynth was built with.
std::vector<std::string> BuiltInDrivers() {
  std::vector<std::string> names;
  if (fluid_settings_t* settings = new_fluid_settings()) {
    fluid_settings_foreach_option(settings, "audio.driver", &names,
                                  [](void* data, const char*, const char* option) {
                                    static_cast<std::vector<std::string>*>(data)->push_back(option);
                                  });
    delete_fluid_settings(settings);
  }
  return names;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(Synthesizer& synth, Player& player,
                                             std::string* tried) {
  QuietStandardError quiet;
  auto feed = std::make_unique<Feed>(Feed{&synth, &player});
  tried->clear();
  const std::vector<std::string> built = BuiltInDrivers();
  for (const char* driver : {"pipewire", "pulseaudio", "alsa", "sdl2", "oss"}) {
    if (std::find(built.begin(), built.end(), driver) == built.end()) continue;
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) break;
    fluid_settings_setstr(settings, "audio.driver", driver);
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    tried->append(tried->empty() ? "" : ", ").append(driver);
    if (fluid_audio_driver_t* device = new_fluid_audio_driver2(settings, Pull, feed.get())) {
      return std::make_unique<FluidOutput>(std::move(feed), settings, device);
    }
    delete_fluid_settings(settings);
  }
  return nullptr;
}

}  // namespace zd::sound
