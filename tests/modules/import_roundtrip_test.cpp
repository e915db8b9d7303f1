// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A song exported as MusicXML and brought back in with the import: the song
// file byte for byte and the additions statement for statement, for the
// songs of the rhythm, tablature and music tests in the one form the import
// writes (notes from the lowest up, the kind from the sign, the duration
// kind from the duration, one end record).
#include <algorithm>
#include <filesystem>

#include "import/import_command.h"
#include "modules/guitar_songs.h"
#include "modules/module_fixture.h"
#include "modules/open_chords.h"
#include "modules/score/musicxml.h"
#include "modules/score/score_screen.h"
#include "store/additions.h"
#include "store/fingering_table.h"
#include "store/sha256.h"

namespace zd::testing {
namespace {

constexpr const char* kDurations[] = {"1/1", "1/2", "1/4", "1/8", "1/16", "1/32"};

// The song in the import's form.
std::string NormalForm(const Griffe& griffe) {
  std::vector<FingeringEntry> table(1);
  for (const ModuleScenario::Griff& g : griffe) {
    std::vector<std::pair<int, std::string>> notes;
    for (std::size_t i = 0; i < g.positions.size(); ++i)
      notes.push_back({g.positions[i], g.signs[i]});
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
      return music::SoundingKey(a.first, a.second) < music::SoundingKey(b.first, b.second);
    });
    FingeringEntry entry;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      entry.position[i] = notes[i].first;
      entry.sign[i] = notes[i].second == " " ? "" : notes[i].second;
      entry.kind[i] = notes[i].second == "#" ? 2 : notes[i].second == "b" ? 3 : 1;
    }
    entry.durationText = g.duration.empty() ? "1/4" : g.duration;
    entry.durationKind = static_cast<int>(std::find(std::begin(kDurations), std::end(kDurations),
                                                    entry.durationText) -
                                          std::begin(kDurations)) +
                         1;
    table.push_back(entry);
  }
  return SongFileOf(table, static_cast<int>(griffe.size()));
}

// The additions' statements, without the "lied" line, in a stable order.
std::vector<std::string> Statements(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty() && line.rfind("lied ", 0) != 0) lines.push_back(line);
    line.clear();
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

class ImportRoundTrip : public ModuleScenario {
 protected:
  // Imports the export lied.musicxml as the song "zurueck" into a folder of
  // its own, which must succeed.
  void ImportBack() {
    const std::string back = home + "/zurueck";
    std::filesystem::create_directory(back);
    import::ImportRequest request;
    request.file = home + "/lied.musicxml";
    request.name = "zurueck";
    const import::ImportOutcome outcome = import::RunImport(back, request);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  }
  // Exports the song with its additions and brings it back into a folder
  // of its own; returns what the import wrote there.
  void RoundTrip(const Griffe& griffe, const std::string& statements, std::string* song,
                 std::string* additions) {
    FreshHome();
    const std::string bytes = NormalForm(griffe);
    CurrentSong("lied", "Hin und zurück");
    WriteFile("lied.git", bytes);
    if (!statements.empty())
      WriteFile("lied.zus", "ziridavi-zusatz 1\nlied " + Sha256Hex(bytes) + "\n" + statements);
    modules::ModuleSong read;
    ASSERT_TRUE(
        RunScreen([&](ModuleApp& app) { EXPECT_FALSE(modules::ReadModuleSong(app, read)); }));
    ASSERT_TRUE(read.additionsProblems.empty()) << read.additionsProblems.front().reason;
    WriteFile("lied.musicxml", score::MusicXml(read));
    ASSERT_NO_FATAL_FAILURE(ImportBack());
    *song = ReadFile("zurueck/zurueck.git");
    *additions = ReadFile("zurueck/zurueck.zus");
    EXPECT_EQ(*song, bytes);
  }
};

TEST_F(ImportRoundTrip, EverySongComesBackByteForByteWithItsAdditions) {
  const struct {
    const char* what;
    Griffe griffe;
    std::string statements;
  } cases[] = {
      {"Bruder Jakob", BruderJakob(), ""},
      {"a chord study with accidentals", ChordStudy(), ""},
      {"every duration over bar lines", EveryDuration(), ""},
      {"open chords", OpenChords(), ""},
      {"3/4 in G with an upbeat, a dot, triplets, rests and a tie",
       {{{20}, {" "}, "1/4"},
        {{17}, {" "}, "1/4"},
        {{16}, {" "}, "1/8"},
        {{15}, {" "}, "1/4"},
        {{18}, {"#"}, "1/8"},
        {{19}, {" "}, "1/8"},
        {{18}, {" "}, "1/8"},
        {{17}, {" "}, "1/4"},
        {{15}, {" "}, "1/2"},
        {{15}, {" "}, "1/4"},
        {{13}, {" "}, "1/8"},
        {{17}, {" "}, "1/2"}},
       "takt 3/4\nvorzeichen 1#\nauftakt 1/4\ngriff 2 punktiert\ngriff 5 triole\n"
       "griff 6 triole\ngriff 7 triole\ngriff 8 pause 1/4\ngriff 9 bindung\ngriff 10 pause 1/8\n"},
      {"6/8 with a rest first, strings by hand and a note held into the next bar",
       {{{19, 24}, {" ", " "}, "1/4"},
        {{17}, {" "}, "1/8"},
        {{16}, {" "}, "1/4"},
        {{16}, {" "}, "1/8"},
        {{15, 22}, {"b", " "}, "1/2"}},
       "takt 6/8\nvorzeichen 2b\ngriff 0 pause 1/8\ngriff 1 saiten 4 6\ngriff 3 bindung\n"
       "griff 5 punktiert\ngriff 5 saiten 3 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string song;
    std::string additions;
    RoundTrip(c.griffe, c.statements, &song, &additions);
    // The same statements, as the suite writes them (a "saiten" line
    // without its trailing zeros).
    const ParsedAdditions came = ParseAdditions(additions);
    const ParsedAdditions went = ParseAdditions("ziridavi-zusatz 1\n" + c.statements);
    EXPECT_TRUE(came.problems.empty());
    EXPECT_TRUE(came.additions.SameMusic(went.additions))
        << ::testing::PrintToString(Statements(additions)) << " against "
        << ::testing::PrintToString(Statements(c.statements));
    EXPECT_EQ(came.additions.song, Sha256Hex(song));
  }
}

// An export made in Grafik after a change not yet saved carries the
// additions as they stand then: a dot added to fingering 1 comes back, and
// nothing of the tablature's own choice (its strings) is taken for the
// user's.
TEST_F(ImportRoundTrip, AnExportOfChangesNotYetSavedCarriesTheirAdditions) {
  const Griffe song = {{{21}, {" "}, "1/4"}, {{19}, {" "}, "1/8"}, {{17}, {" "}, "1/2"}};
  CurrentSong("lied", "Punktiert");
  WriteFile("lied.git", NormalForm(song));
  Key(keys::kHome);
  Key(keys::CharKey('.'));
  Keys(keys::kF3, keys::kEnter, keys::kEsc, keys::AltKey('n'));
  ASSERT_TRUE(RunScreen([](ModuleApp& app) { score::ScoreScreen(app); }));
  ASSERT_NO_FATAL_FAILURE(ImportBack());
  EXPECT_EQ(ReadFile("zurueck/zurueck.git"), NormalForm(song));
  EXPECT_EQ(Statements(ReadFile("zurueck/zurueck.zus")),
            (std::vector<std::string>{"griff 1 punktiert", "ziridavi-zusatz 1"}));
}

}  // namespace
}  // namespace zd::testing
