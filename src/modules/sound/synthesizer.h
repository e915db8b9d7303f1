// The synthesizer seam: notes on and off, and rendered samples. FluidSynth
// with a General MIDI sound font plays a nylon-string guitar behind it;
// the player and the exports see only this interface.
#pragma once

#include <memory>
#include <string>

namespace zd::sound {

inline constexpr int kSampleRate = 44100;
// General MIDI program 25, "Acoustic Guitar (nylon)", counted from 0.
inline constexpr int kNylonGuitar = 24;

class Synthesizer {
 public:
  virtual ~Synthesizer() = default;
  virtual void NoteOn(int key) = 0;
  virtual void NoteOff(int key) = 0;
  // Every sounding note stops at once (pause, a jump to another fingering).
  virtual void AllNotesOff() = 0;
  // Writes the next `frames` samples of each channel (not added to them).
  virtual void Render(float* left, float* right, int frames) = 0;
};

// The sound font to play with: TimGM6mb.sf2 (Debian timgm6mb-soundfont) in
// the usual sound font folders, else the system's default-GM.sf2; "" when
// neither is there.
std::string FindSoundFont();

// FluidSynth with the sound font and the nylon guitar on channel 1, without
// reverb and chorus. nullptr, with the reason in *why, when the font cannot
// be loaded. FluidSynth's own messages are kept off the terminal.
std::unique_ptr<Synthesizer> OpenFluidSynth(const std::string& soundFont, std::string* why);

}  // namespace zd::sound
