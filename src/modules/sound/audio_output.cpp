// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// FluidSynth's audio drivers as the live output.
#include "modules/sound/audio_output.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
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

// Longer than any pause a working device makes between two blocks, even on
// a busy machine.
constexpr std::chrono::milliseconds kSilentLimit{2000};

struct Feed {
  Synthesizer* synth;
  Player* player;
  std::atomic<std::uint64_t> blocks{0};  // blocks the device has taken
  // kFree, kRendering while a block is made, kDisowned once given up.
  static constexpr int kFree = 0;
  static constexpr int kRendering = 1;
  static constexpr int kDisowned = 2;
  std::atomic<int> state{kFree};
};

void Zero(float* samples, int len) {
  if (samples) std::memset(samples, 0, sizeof(float) * static_cast<std::size_t>(len));
}

int Pull(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
  auto* feed = static_cast<Feed*>(data);
  feed->blocks.fetch_add(1, std::memory_order_relaxed);
  for (int i = 0; i < nfx; ++i) {
    if (fx) Zero(fx[i], len);
  }
  int free = Feed::kFree;
  if (!feed->state.compare_exchange_strong(free, Feed::kRendering, std::memory_order_acquire)) {
    // Given up: another output plays the song now.
    for (int i = 0; i < nout; ++i) Zero(out[i], len);
    return FLUID_OK;
  }
  if (nout >= 2 && out[0] && out[1]) {
    feed->player->Render(feed->synth, out[0], out[1], len);
  } else {
    feed->player->Render(nullptr, nullptr, nullptr, len);
  }
  feed->state.store(Feed::kFree, std::memory_order_release);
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

  bool Lost() override {
    const std::uint64_t blocks = feed_->blocks.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (blocks != seenBlocks_) {
      seenBlocks_ = blocks;
      seenAt_ = now;
    }
    return now - seenAt_ > kSilentLimit;
  }

 protected:
  bool Disown() override {
    // A block in the making is finished first; that takes a moment, never
    // longer, since making one waits for nothing.
    for (int free = Feed::kFree;
         !feed_->state.compare_exchange_weak(free, Feed::kDisowned, std::memory_order_acquire);
         free = Feed::kFree) {
      std::this_thread::yield();
    }
    return true;
  }

 private:
  std::unique_ptr<Feed> feed_;
  fluid_settings_t* settings_;
  fluid_audio_driver_t* driver_;
  std::uint64_t seenBlocks_ = 0;
  std::chrono::steady_clock::time_point seenAt_ = std::chrono::steady_clock::now();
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
  auto feed = std::make_unique<Feed>();
  feed->synth = &synth;
  feed->player = &player;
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
