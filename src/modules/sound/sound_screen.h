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

namespace zd::sound {

// What the screen plays on; tests put a silent output in place of the
// audio device.
struct SoundDevices {
  std::function<std::string()> findSoundFont = FindSoundFont;
  std::function<std::unique_ptr<AudioOutput>(Synthesizer&, Player&, std::string*)> openOutput =
      OpenAudioOutput;
};

// The module's title row.
std::string SoundScreenTitle();

// Reads the song (a problem gets its box), then plays it until Esc.
void SoundScreen(ModuleApp& app, const SoundDevices& devices = SoundDevices{});

}  // namespace zd::sound
