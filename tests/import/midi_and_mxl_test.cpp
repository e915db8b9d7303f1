// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MIDI files and compressed MusicXML: the notes of one channel on the grid,
// their spelling, the metre and key the file names; the score inside a
// .mxl archive, and archives that must be refused.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>

#include "import/midi_reader.h"
#include "import/musicxml_reader.h"
#include "import/mxl_archive.h"

namespace zd::import {
namespace {

// A small standard MIDI file of one track, 480 ticks to the quarter.
class MidiFile {
 public:
  MidiFile& Event(unsigned long delta, std::initializer_list<unsigned char> bytes) {
    Vlq(delta);
    for (unsigned char b : bytes) track_ += static_cast<char>(b);
    return *this;
  }
  std::string Bytes(int division = 480) const {
    std::string out = "MThd";
    out += std::string("\0\0\0\6\0\0\0\1", 8);
    out += static_cast<char>(division >> 8);
    out += static_cast<char>(division & 0xFF);
    const std::string body = track_ + std::string("\0\xFF\x2F\0", 4);
    out += "MTrk";
    for (int shift = 24; shift >= 0; shift -= 8)
      out += static_cast<char>((body.size() >> shift) & 0xFF);
    return out + body;
  }

 private:
  void Vlq(unsigned long v) {
    std::string bytes(1, static_cast<char>(v & 0x7F));
    while ((v >>= 7) > 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    track_ += bytes;
  }
  std::string track_;
};

TEST(MidiReader, TheGuitarChannelsNotesOnTheGridSpelledByTheKey) {
  MidiFile file;
  file.Event(0, {0xFF, 0x58, 4, 3, 2, 24, 8})       // 3/4
      .Event(0, {0xFF, 0x59, 2, 0xFE, 0})           // two flats
      .Event(0, {0xFF, 0x51, 3, 0x09, 0x27, 0xC0})  // 100 quarters per minute
      .Event(0, {0xC1, 24})                         // channel 2: a nylon guitar
      .Event(0, {0x90, 60, 90})                     // channel 1: a piano's C
      .Event(0, {0x91, 58, 90})                     // channel 2: B flat 3
      .Event(0, {0x91, 62, 90})
      .Event(470, {0x81, 58, 0})  // released a little early
      .Event(0, {0x91, 62, 0})
      .Event(12, {0x91, 63, 80})  // started a little late: E flat 4
      .Event(480, {0x81, 63, 0})
      .Event(0, {0x80, 60, 0});
  const ReadResult result = ReadMidi(file.Bytes(), {});
  ASSERT_TRUE(result.ok) << result.error;
  const ImportedScore& score = result.score;
  EXPECT_EQ(score.beats, 3);
  EXPECT_EQ(score.beatType, 4);
  EXPECT_EQ(score.fifths, -2);
  EXPECT_NEAR(score.tempo, 100, 0.01);
  ASSERT_EQ(score.notes.size(), 3u);
  EXPECT_EQ(score.notes[0].start, 0);
  EXPECT_EQ(score.notes[0].length, 48);
  // Sounding B flat 3 is written B flat 4 on the guitar's staff.
  EXPECT_EQ(score.notes[0].written, (music::WrittenPitch{'B', -1, 4}));
  EXPECT_EQ(score.notes[2].start, 48);
  EXPECT_EQ(score.notes[2].written, (music::WrittenPitch{'E', -1, 5}));
  // Channel 1 by choice: the piano's C.
  const ReadResult piano = ReadMidi(file.Bytes(), {0, 0, 1});
  ASSERT_TRUE(piano.ok) << piano.error;
  ASSERT_EQ(piano.score.notes.size(), 1u);
  EXPECT_EQ(piano.score.notes[0].written, (music::WrittenPitch{'C', 0, 5}));
}

TEST(MidiReader, FilesThatAreNoSongAreRefused) {
  const struct {
    std::string bytes;
    const char* said;
  } cases[] = {
      {"RIFF....", "keine MIDI-Datei"},
      {MidiFile().Bytes(), "keine Noten"},
      {MidiFile().Event(0, {0x40, 0x40}).Bytes(), "ohne Status"},
      {MidiFile().Event(0, {0x90, 60, 90}).Bytes(0xE250), "SMPTE"},
  };
  for (const auto& c : cases) {
    const ReadResult result = ReadMidi(c.bytes, {});
    EXPECT_FALSE(result.ok) << c.said;
    EXPECT_NE(result.error.find(c.said), std::string::npos) << result.error;
  }
}

// A zip archive in memory with the given members.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : members) {
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

const std::string kContainer =
    "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"lied/score.musicxml\"/>"
    "</rootfiles></container>";
const std::string kScore =
    "<score-partwise version=\"4.0\"><part-list><score-part "
    "id=\"P1\"><part-name>Gitarre</part-name>"
    "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
    "</divisions></attributes><note><pitch><step>A</step><octave>3</octave></pitch><duration>4"
    "</duration></note></measure></part></score-partwise>";

TEST(MxlArchive, TheContainerNamesTheScore) {
  const Unpacked unpacked = UnpackMxl(Zip({{"META-INF/container.xml", kContainer},
                                           {"lied/score.musicxml", kScore},
                                           {"x.xml", "x"}}),
                                      kLargestDocument);
  ASSERT_TRUE(unpacked.ok) << unpacked.error;
  EXPECT_EQ(unpacked.document, kScore);
  const ReadResult read = ReadMusicXml(unpacked.document, {});
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.score.notes.size(), 1u);
  // Without a container, the first score file.
  const Unpacked bare = UnpackMxl(Zip({{"score.xml", kScore}}), kLargestDocument);
  ASSERT_TRUE(bare.ok) << bare.error;
  EXPECT_EQ(bare.document, kScore);
}

TEST(MxlArchive, ABombANonArchiveAndAnEmptyOneAreRefused) {
  // 200 MB of blanks pack into a few hundred kilobytes.
  const std::string bomb = Zip({{"score.xml", std::string(200u << 20, ' ')}});
  ASSERT_LT(bomb.size(), 2u << 20);
  const struct {
    std::string bytes;
    const char* said;
  } cases[] = {
      {bomb, "zu groß"},
      {"PK\3\4 nicht wirklich", "kein .mxl-Archiv"},
      {Zip({{"readme.txt", "hallo"}}), "keine Partitur"},
  };
  for (const auto& c : cases) {
    const Unpacked unpacked = UnpackMxl(c.bytes, kLargestDocument);
    EXPECT_FALSE(unpacked.ok) << c.said;
    EXPECT_NE(unpacked.error.find(c.said), std::string::npos) << unpacked.error;
  }
}

}  // namespace
}  // namespace zd::import
