// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The MIDI file read back: header, tempo, instrument, and every note with
// its start and length.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "modules/sound/export.h"
#include "modules/sound_song.h"

namespace zd::sound {
namespace {

using testing::MusicFrom;

// A note's times are in ticks from the start of the track. The tests compare whole vectors of
// these, so the order counts as well as the values.
struct MidiNote {
  int key;
  long start;
  long length;
  bool operator==(const MidiNote&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const MidiNote& n) {
    return out << "{" << n.key << " at " << n.start << " for " << n.length << "}";
  }
};

struct MidiSong {
  int format = -1;
  int tracks = 0;
  int division = 0;
  long tempo = 0;  // microseconds per quarter
  int program = -1;
  std::string name;
  std::string timeSignature;    // the meta event's four bytes
  std::string keySignature;     // its two bytes; "" without one
  std::vector<MidiNote> notes;  // in the order they start
};

// A reader for the standard MIDI file format, as far as a file of one
// track uses it (running status included).
MidiSong ReadMidi(const std::string& bytes) {
  MidiSong song;
  std::size_t at = 0;
  // at() throws past the end, so a file cut short fails the test instead of giving made-up values.
  const auto byte = [&] { return static_cast<uint8_t>(bytes.at(at++)); };
  const auto big = [&](int n) {
    long v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | byte();
    return v;
  };
  // Seven bits a byte, the highest first, and a set top bit says that another byte follows: 83 60
  // in hex gives 3 * 128 + 96 = 480.
  const auto variable = [&] {
    long v = 0;
    uint8_t b;
    do {
      b = byte();
      v = v << 7 | (b & 0x7F);
    } while (b & 0x80);
    return v;
  };
  EXPECT_EQ(bytes.substr(0, 4), "MThd");
  at = 4;
  EXPECT_EQ(big(4), 6);
  song.format = static_cast<int>(big(2));
  song.tracks = static_cast<int>(big(2));
  song.division = static_cast<int>(big(2));
  EXPECT_EQ(bytes.substr(at, 4), "MTrk");
  at += 4;
  const long trackLength = big(4);
  const std::size_t end = at + static_cast<std::size_t>(trackLength);
  EXPECT_EQ(end, bytes.size());
  long now = 0;
  uint8_t status = 0;
  std::map<int, long> sounding;
  bool ended = false;
  while (at < end && !ended) {
    // Each event carries its distance from the one before, meta events included, so the time is
    // added before the event is looked at.
    now += variable();
    // A byte without its top bit is already data: the last status then stays in force, and the
    // byte is left for the branch below to read.
    if (static_cast<uint8_t>(bytes.at(at)) & 0x80) status = byte();
    if (status == 0xFF) {
      const uint8_t type = byte();
      const long length = variable();
      const std::string payload = bytes.substr(at, static_cast<std::size_t>(length));
      at += static_cast<std::size_t>(length);
      if (type == 0x51) {
        // Highest byte first: 09 27 C0 in hex is 600000. The casts matter where char is signed, as
        // C0 would otherwise go in as a negative number.
        song.tempo = (static_cast<uint8_t>(payload[0]) << 16) |
                     (static_cast<uint8_t>(payload[1]) << 8) | static_cast<uint8_t>(payload[2]);
      }
      if (type == 0x03) song.name = payload;
      if (type == 0x58) song.timeSignature = payload;
      if (type == 0x59) song.keySignature = payload;
      if (type == 0x2F) ended = true;
    } else if ((status & 0xF0) == 0xC0) {
      song.program = byte();
    } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
      const int key = byte();
      const int velocity = byte();
      // A note-on with velocity 0 is a note-off too, so both ways of ending a note lead to the
      // else branch.
      if ((status & 0xF0) == 0x90 && velocity > 0) {
        sounding[key] = now;
      } else {
        EXPECT_TRUE(sounding.count(key)) << "off without on: " << key;
        song.notes.push_back({key, sounding[key], now - sounding[key]});
        // With the key taken out, a second off is reported, and what is left after the loop are
        // notes that were never ended.
        sounding.erase(key);
      }
    } else {
      ADD_FAILURE() << "unexpected status " << int(status);
      break;
    }
  }
  EXPECT_TRUE(ended) << "no end of track";
  EXPECT_TRUE(sounding.empty()) << "notes left on";
  // The notes were collected as they ended. A stable sort by start alone leaves notes struck
  // together in that order, which the expected lists rely on for chords.
  std::stable_sort(song.notes.begin(), song.notes.end(),
                   [](const MidiNote& a, const MidiNote& b) { return a.start < b.start; });
  return song;
}

TEST(Midi, ReadBackGivesTheSameNotesTimesAndTempo) {
  const music::Music song = MusicFrom({{{21, 16}, {}, "1/4"},
                                       {{18}, {"#"}, "1/8"},
                                       {{12}, {}, ""},
                                       {{21, 12}, {}, "1/2"},
                                       {{28}, {}, "1/32"},
                                       {{1}, {}, "1/1"},
                                       {{10}, {}, "1/16"}});
  const MidiSong midi = ReadMidi(MidiBytes("lied", song, 100));
  EXPECT_EQ(midi.format, 0);
  EXPECT_EQ(midi.tracks, 1);
  EXPECT_EQ(midi.division, 480);
  EXPECT_EQ(midi.tempo, 600000);  // 100 quarters a minute
  EXPECT_EQ(midi.program, kNylonGuitar);
  EXPECT_EQ(midi.name, "lied");
  // The starts add up from the lengths: 480 + 240 + 480 puts the second chord at 1200. The third
  // fingering has no duration text and counts as a quarter. Chords come back with the highest note
  // first, though the lower one, 21, was entered first.
  const std::vector<MidiNote> expected = {
      {57, 0, 480},    {48, 0, 480},   {54, 480, 240},   {64, 720, 480},  {64, 1200, 960},
      {48, 1200, 960}, {36, 2160, 60}, {83, 2220, 1920}, {67, 4140, 120},
  };
  EXPECT_EQ(midi.notes, expected);
}

// The additions in ticks (480 to the quarter): rests as silence, dotted
// values, triplets, a tie as one held note, and the metre and key.
TEST(Midi, TheAdditionsGiveRealLengthsRestsAndHeldNotes) {
  // The additions count fingerings from 1, and griff 0 is the place before the first, so its rest
  // moves the first note to 120. The dotted quarter ends at 840, the next rest at 960, and a
  // triplet eighth is 240 * 2 / 3 = 160.
  const music::Music song = MusicFrom({{{21}, {}, "1/4"},
                                       {{16}, {}, "1/8"},
                                       {{12}, {}, "1/8"},
                                       {{12}, {}, "1/8"},
                                       {{21, 12}, {}, "1/4"},
                                       {{21, 8}, {}, "1/2"}},
                                      "takt 6/8\nvorzeichen 2b\n"
                                      "griff 0 pause 1/16\n"
                                      "griff 1 punktiert\ngriff 1 pause 1/16\n"
                                      "griff 2 triole\ngriff 3 triole\ngriff 4 triole\n"
                                      "griff 4 bindung\ngriff 5 bindung\n");
  const MidiSong midi = ReadMidi(MidiBytes("lied", song, 100));
  // Ties join lengths: 64 lasts 160 + 480 = 640, and 48 lasts 480 + 960 = 1440. The two flats
  // change no pitch: the E and the B still come back as 64 and 71.
  const std::vector<MidiNote> expected = {
      {48, 120, 720},    // after a rest of a sixteenth, a dotted quarter
      {57, 960, 160},    // a sixteenth's rest, then the triplet eighths
      {64, 1120, 160},   //
      {64, 1280, 640},   // struck in the third, held on in 5, which has it too
      {48, 1440, 1440},  // struck in 5, held on in 6
      {71, 1920, 960},   // only the new note of 6 is struck
  };
  EXPECT_EQ(midi.notes, expected);
  // The denominator is stored as a power of two, 3 for 8. 24 hex is 36 MIDI clocks a click, and a
  // quarter has 24.
  EXPECT_EQ(midi.timeSignature, std::string("\x06\x03\x24\x08", 4))
      << "6/8, a click per dotted quarter";
  // FE is -2 as a signed byte. The length has to be given, or the string would end before its zero
  // byte.
  EXPECT_EQ(midi.keySignature, std::string("\xFE\x00", 2)) << "two flats, major";
  const MidiSong plain = ReadMidi(MidiBytes("lied", MusicFrom({{{21}, {}, "1/4"}}), 100));
  EXPECT_EQ(plain.timeSignature, std::string("\x04\x02\x18\x08", 4));
  EXPECT_EQ(plain.keySignature, "") << "no key signature event without one";
}

TEST(Midi, TempoFollowsTheSpeedAndVerySlowSpeedsStillLastAsLong) {
  const music::Music song = MusicFrom({{{21}, {}, "1/4"}, {{16}, {}, "1/2"}});
  struct Case {
    double speed;
    double secondsPerQuarter;
  };
  // A tempo event holds at most 16777215 microseconds a quarter, about 16.8 seconds. The 40 and 60
  // seconds of speeds 1.5 and 1 do not fit, so the checks below take tempo, division and ticks
  // together and compare seconds.
  for (const Case c :
       {Case{60, 1.0}, Case{120, 0.5}, Case{1000, 0.06}, Case{1.5, 40.0}, Case{1, 60.0}}) {
    SCOPED_TRACE(c.speed);
    const MidiSong midi = ReadMidi(MidiBytes("lied", song, c.speed));
    ASSERT_EQ(midi.notes.size(), 2u);
    EXPECT_LE(midi.tempo, 0xFFFFFF);
    const double secondsPerTick = midi.tempo / 1e6 / midi.division;
    EXPECT_NEAR(midi.notes[0].length * secondsPerTick, c.secondsPerQuarter, 1e-4);
    EXPECT_NEAR(midi.notes[1].start * secondsPerTick, c.secondsPerQuarter, 1e-4);
    EXPECT_NEAR(midi.notes[1].length * secondsPerTick, 2 * c.secondsPerQuarter, 1e-4);
  }
}

TEST(Midi, FluidSynthTakesItForAMidiFile) {
  const std::string path = ::testing::TempDir() + "/ziridavi-midi-test.mid";
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // FluidSynth opens it.
  std::ofstream(path, std::ios::binary) << MidiBytes("lied", MusicFrom({{{21}, {}, "1/4"}}), 100);
  EXPECT_TRUE(fluid_is_midifile(path.c_str()));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zd::sound
