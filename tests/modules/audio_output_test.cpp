// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The live audio output on this machine: it opens a device, or says which
// paths it tried; either way the sound libraries write nothing onto the
// terminal (standard error) the screen is drawn on.
#include "modules/sound/audio_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "modules/sound_song.h"

namespace zd::sound {
namespace {

TEST(AudioOutput, OpensADeviceOrNamesWhatItTriedAndKeepsTheTerminalClean) {
  std::string why;
  std::unique_ptr<Synthesizer> synth = OpenFluidSynth(FindSoundFont(), &why);
  ASSERT_TRUE(synth) << why;
  Player player(testing::MusicFrom({{{21}, {}, "1/4"}}), 100);

  const std::string caught = ::testing::TempDir() + "/ziridavi-stderr.txt";
  const int saved = dup(STDERR_FILENO);
  const int file = open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  dup2(file, STDERR_FILENO);
  close(file);
  std::string tried;
  std::unique_ptr<AudioOutput> output = OpenAudioOutput(*synth, player, &tried);
  const bool opened = output != nullptr;
  output.reset();
  dup2(saved, STDERR_FILENO);
  close(saved);

  std::ifstream in(caught);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, "");
  EXPECT_FALSE(tried.empty());
  if (!opened) {
    // Debian's FluidSynth is built with both; without a device both failed.
    EXPECT_NE(tried.find("pulseaudio"), std::string::npos) << tried;
    EXPECT_NE(tried.find("alsa"), std::string::npos) << tried;
  }
}

}  // namespace
}  // namespace zd::sound
