// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Live sound: an audio device that pulls the player's samples, as long as
// the output object lives.
#pragma once

#include <memory>
#include <string>

#include "modules/sound/player.h"
#include "modules/sound/synthesizer.h"

namespace zd::sound {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
};

// Opens the first audio path FluidSynth can use on this machine, trying
// PipeWire, PulseAudio (which PipeWire also serves), ALSA, SDL2 and OSS in
// this order, as far as FluidSynth was built with them; from then on the device's thread renders
// the player with the synthesizer. nullptr when none works: *tried then names what was tried.
// Whatever the sound libraries print meanwhile is kept off the terminal.
std::unique_ptr<AudioOutput> OpenAudioOutput(Synthesizer& synth, Player& player,
                                             std::string* tried);

}  // namespace zd::sound
