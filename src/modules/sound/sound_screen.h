// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module's screen: the current song played on a nylon guitar,
// with its progress, the notes of the fingering that sounds (as names and
// on a staff like the editor's picture), and keys that are also buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "modules/common/module.h"
#include "modules/sound/audio_output.h"
#include "modules/sound/background_job.h"

namespace zd::sound {

// What the screen plays on; tests put a silent output in place of the
// audio device, and loading that ends when they say in place of the thread.
struct SoundDevices {
  std::function<std::string()> findSoundFont = FindSoundFont;
  std::function<std::unique_ptr<Synthesizer>(const std::string&, std::string*)> openSynthesizer =
      OpenFluidSynth;
  // The synthesizer and the audio output are brought up by this job, while
  // the screen is already there.
  std::function<std::unique_ptr<BackgroundJob>(std::function<void()>)> runBeside = RunOnThread;
  std::function<std::unique_ptr<AudioOutput>(Synthesizer&, Player&, std::string*)> openOutput =
      OpenAudioOutput;
};

// The module's title row.
std::string SoundScreenTitle();

// Reads the song (a problem gets its box), draws the screen, then plays
// the song until Esc once the synthesizer is up. Space pressed before
// that waits for it with "Klang wird geladen ..." on the state row.
void SoundScreen(ModuleApp& app, const SoundDevices& devices = SoundDevices{});

}  // namespace zd::sound
