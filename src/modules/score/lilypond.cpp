// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing LilyPond source and running lilypond.
#include "modules/score/lilypond.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "modules/score/child_process.h"
#include "modules/score/engraved_pdf.h"
#include "modules/score/score_layout.h"
#include "modules/score/text_out.h"
#include "music/measures.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::score {
namespace {

constexpr std::chrono::milliseconds kSlice{100};
// Under the tablature for a note it has no place for, and its key under
// the last system.
constexpr const char* kNoPlaceMark = "(x)";
constexpr const char* kNoPlaceKey = "(x) Ton ohne Platz auf dem Griffbrett";

// Dutch note names, LilyPond's own: "is" sharpens, "es" flattens.
std::string LilyName(const music::WrittenPitch& pitch) {
  std::string name(1, static_cast<char>(pitch.step - 'A' + 'a'));
  if (pitch.alter > 0) name += "is";
  if (pitch.alter < 0) name += (pitch.step == 'E' || pitch.step == 'A') ? "s" : "es";
  // Under a treble_8 clef LilyPond takes the sounding pitch: the written
  // C4 is entered as c, an octave below c'.
  const int marks = pitch.octave - 4;
  name += std::string(static_cast<std::size_t>(std::max(0, marks)), '\'');
  name += std::string(static_cast<std::size_t>(std::max(0, -marks)), ',');
  return name;
}

std::string Quoted(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The chord on the staff, or (places given) on the tablature with each
// note's string; empty where no note of it has a place there.
std::string ChordText(const music::Chord& chord, const tab::ChordPlaces* places = nullptr) {
  std::string text;
  for (std::size_t k = 0; k < chord.notes.size(); ++k) {
    std::string note = LilyName(chord.notes[k].pitch);
    if (places != nullptr) {
      const tab::Place& place = (*places)[k];
      if (place.mark != tab::Mark::Placed) continue;
      note += "\\" + std::to_string(place.string);
    }
    text += (text.empty() ? "" : " ") + note;
  }
  return text.empty() ? text : "<" + text + ">";
}

// A string's open pitch behind the capo, as \stringTuning takes it.
std::string OpenStringName(const tab::TuningChoice& choice, int string) {
  music::WrittenPitch pitch = PitchOfKey(tab::SoundingKeyAt(choice, string, 0));
  ++pitch.octave;  // LilyName takes the written pitch
  return LilyName(pitch);
}

std::string ValueText(const music::WrittenValue& value) {
  return std::to_string(value.denominator) + (value.dotted ? "." : "");
}

// Quarter = speed; LilyPond's own mark takes whole numbers only, any other
// speed is written out beside a quarter note.
std::string TempoMark(double speed) {
  if (speed == std::floor(speed)) return "\\tempo 4 = " + std::to_string(static_cast<int>(speed));
  char number[32];
  std::snprintf(number, sizeof number, "%.7g", speed);
  return "\\tempo \\markup { \\note {4} #UP \" = " + std::string(number) + "\" }";
}

int StaffSize(int staffSize) {
  return staffSize == printer::kSmall ? 16 : staffSize == printer::kLarge ? 24 : 20;
}

// The first line that reports an error, else the last line said.
std::string FirstErrorLine(const std::string& output) {
  std::string last;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (line.find("error") != std::string::npos || line.find("fatal") != std::string::npos)
      return line;
    if (line.find_first_not_of(' ') != std::string::npos) last = line;
    start = end + 1;
  }
  return last;
}

std::string LilyPondProgram() {
  for (const char* path : {"/usr/bin/lilypond", "/usr/local/bin/lilypond"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

// On the tablature, under a chord, a bracketed x for each of its notes
// that has no string and fret, side by side, as the screen marks them; ""
// where all have.
std::string NoPlaceMarks(const tab::ChordPlaces& places) {
  std::string marks;
  for (const tab::Place& place : places) {
    if (place.mark != tab::Mark::Placed)
      marks += (marks.empty() ? "" : " ") + std::string(kNoPlaceMark);
  }
  return marks.empty() ? marks : "_\\markup " + Quoted(marks);
}

// The measures of the song, with a tie to what goes on; on the tablature
// (`places`) a chord without any note there is a skip.
std::string MeasuresText(const modules::ModuleSong& song, const SongTab* tab) {
  std::string out;
  const std::vector<music::Measure> measures = music::MeasuresOf(song.music);
  for (std::size_t m = 0; m < measures.size(); ++m) {
    out += "   ";
    for (const music::Piece& piece : measures[m].pieces) {
      const std::size_t index = static_cast<std::size_t>(piece.chord);
      std::string chord =
          piece.chord < 0
              ? "r"
              : ChordText(song.music.chords[index], tab != nullptr ? &tab->places[index] : nullptr);
      const bool sounds = !chord.empty();
      if (!sounds) chord = "s";
      for (std::size_t v = 0; v < piece.values.size(); ++v) {
        out += " " + chord + ValueText(piece.values[v]);
        if (tab != nullptr && piece.chord >= 0 && v == 0 && !piece.tiedIn)
          out += NoPlaceMarks(tab->places[index]);
        if (piece.chord >= 0 && sounds && (v + 1 < piece.values.size() || piece.tiedOut))
          out += "~";
      }
    }
    out += m + 1 == measures.size() ? " \\bar \"|.\"\n" : " |\n";
  }
  return out;
}

// The chord names as lyrics over the staff: each name at its fingering's
// first note, skips for the rest of the time.
std::string ChordNamesText(const modules::ModuleSong& song, const SongTab& tab) {
  std::string out;
  for (const music::Measure& measure : music::MeasuresOf(song.music)) {
    out += "   ";
    for (const music::Piece& piece : measure.pieces) {
      const auto& name =
          piece.chord < 0 ? std::nullopt : tab.names[static_cast<std::size_t>(piece.chord)];
      for (std::size_t v = 0; v < piece.values.size(); ++v) {
        if (v == 0 && name && !piece.tiedIn) {
          out += " " + Quoted(name->text) + ValueText(piece.values[v]);
        } else {
          out += " \\skip " + ValueText(piece.values[v]);
        }
      }
    }
    out += "\n";
  }
  return out;
}

// Lines under the last system: the key to the tablature's marks where it
// has any, and the notice of a song that ends at an empty fingering with
// fingerings behind it, so that the page does not look like the whole song.
std::string LinesUnderTheMusic(const modules::ModuleSong& song, const SongTab& tab) {
  std::string lines;
  if (tab.anyMark) lines += " \\line { " + Quoted(kNoPlaceKey) + " }";
  if (const auto gap = music::GapNoticeOf(song.gap)) {
    lines += " \\line { " + Quoted(gap->line1) + " } \\line { " + Quoted(gap->line2) + " }";
  }
  return lines.empty() ? lines : "\\markup \\column {" + lines + " }\n";
}

}  // namespace

std::string LilyPondSource(const modules::ModuleSong& song,
                           const printer::PrinterSettings& settings) {
  return LilyPondSource(song, settings, TabOf(song.music, {}));
}

std::string LilyPondSource(const modules::ModuleSong& song,
                           const printer::PrinterSettings& settings, const SongTab& tab) {
  std::string out = "\\version \"2.24.0\"\n";
  out += "#(set-default-paper-size \"" +
         std::string(settings.paper == printer::kLetter ? "letter" : "a4") + "\")\n";
  out += "#(set-global-staff-size " + std::to_string(StaffSize(settings.staffSize)) + ")\n";
  out += "\\header {\n  title = " + Quoted(ArchiveTextUtf8(song.text)) + "\n";
  if (tab.choice.tuning != tab::Tuning::Standard) {
    const std::string tuning = "Stimmung " + std::string(tab::TuningName(tab.choice.tuning)) +
                               " (" + tab::StringNames(tab.choice.tuning) + ")";
    out += "  piece = " + Quoted(tuning) + "\n";
  }
  out += "  tagline = ##f\n}\n";
  out += "\\score {\n  <<\n";
  if (tab.anyName) {
    out +=
        "  \\new Lyrics \\with { \\override LyricText.self-alignment-X = #LEFT "
        "\\override LyricText.font-series = #'bold } \\lyricmode {\n";
    out += ChordNamesText(song, tab);
    out += "  }\n";
  }
  out += "  \\new Staff \\with { instrumentName = \"Gitarre\" } {\n";
  // Eighths and shorter are beamed by the quarter, as guitar music is.
  out += "    \\clef \"treble_8\" \\time 1,1,1,1 4/4 \\set Timing.beamExceptions = #'()\n";
  out += "    " + TempoMark(song.speed) + "\n";
  // The capo over the start of the notes, where MusicXML has it too.
  if (tab.choice.capo > 0) out += "    <>^\\markup " + Quoted(CapoLine(tab.choice.capo)) + "\n";
  out += MeasuresText(song, nullptr);
  out += "  }\n";
  out += "  \\new TabStaff \\with { stringTunings = \\stringTuning <";
  for (int s = tab::kStrings; s >= 1; --s)
    out += (s < tab::kStrings ? " " : "") + OpenStringName(tab.choice, s);
  out += "> } {\n";
  // Tablature hides text by default; the marks of notes without a place
  // are to be seen.
  if (tab.anyMark) out += "    \\revert TabStaff.TextScript.stencil\n";
  out += MeasuresText(song, &tab);
  out += "  }\n  >>\n  \\layout { }\n}\n";
  out += LinesUnderTheMusic(song, tab);
  return out;
}

Engraving Engrave(const std::string& source, const std::string& pdfPath,
                  const std::function<bool()>& keepGoing, std::chrono::seconds limit,
                  const std::string& homeDirectory) {
  Engraving result;
  const std::string program = LilyPondProgram();
  if (program.empty()) {
    result.errorLine = "LilyPond fehlt (Paket lilypond)";
    return result;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "ziridavi-grafik-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    result.errorLine = "Kein temporärer Ordner"_cp;
    return result;
  }
  const std::filesystem::path folder = pattern;
  // Gone again however this ends: an ending signal arrives here as an
  // exception out of keepGoing.
  struct RemovedAtEnd {
    std::filesystem::path path;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removedAtEnd{folder};
  {
    std::ofstream out(folder / "score.ly", std::ios::binary);
    out << source;
  }
  ChildProcess lilypond;
  std::string why;
  const bool started = lilypond.Start(
      program, {"lilypond", "--pdf", "-dno-point-and-click", "-o", "score", "score.ly"},
      {"PATH=/usr/bin:/bin", "HOME=" + folder.string(), "LC_ALL=C.UTF-8"}, folder.string(), &why);
  if (!started) {
    result.errorLine = Cp437("LilyPond startet nicht: " + why);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!(ended = lilypond.Wait(kSlice))) {
      if (!keepGoing()) {
        result.stopped = true;
        result.errorLine = "LilyPond abgebrochen";
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        result.errorLine =
            "LilyPond brauchte zu lange (über "_cp + std::to_string(limit.count()) + " s)";
        break;
      }
    }
    if (!ended) {
      lilypond.Stop();
    } else if (lilypond.ExitStatus() != 0 || !std::filesystem::exists(folder / "score.pdf")) {
      const std::string line = FirstErrorLine(lilypond.Output());
      result.errorLine =
          Cp437(line.empty() ? "LilyPond endete mit Code " + std::to_string(lilypond.ExitStatus())
                             : line);
    } else {
      std::ifstream in(folder / "score.pdf", std::ios::binary);
      const std::string pdf{std::istreambuf_iterator<char>(in), {}};
      const std::string folder = std::filesystem::path(pdfPath).parent_path().string();
      try {
        if (!IsWholePdf(pdf)) {
          result.errorLine = Cp437(kNoWholePdf);
        } else {
          WriteWholeFile(homeDirectory.empty() ? (folder.empty() ? "." : folder) : homeDirectory,
                         pdfPath, pdf);
          result.ok = true;
        }
      } catch (const RunTimeError& error) {
        result.errorLine = error.reason
                               ? Cp437(error.reason)
                               : "PDF nicht geschrieben, Fehlercode :" + NumberText(error.number);
      }
    }
  }
  return result;
}

}  // namespace zd::score
