// Writing LilyPond source and running lilypond.
#include "modules/score/lilypond.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "modules/score/child_process.h"
#include "modules/score/score_layout.h"
#include "modules/score/text_out.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "songs/record_files.h"

namespace zd::score {
namespace {

constexpr std::chrono::milliseconds kSlice{100};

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
    if (line.find("error") != std::string::npos || line.find("fatal") != std::string::npos) return line;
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

}  // namespace

std::string LilyPondSource(const modules::ModuleSong& song, const printer::PrinterSettings& settings) {
  std::string out = "\\version \"2.24.0\"\n";
  out += "#(set-default-paper-size \"" + std::string(settings.paper == printer::kLetter ? "letter" : "a4") + "\")\n";
  out += "#(set-global-staff-size " + std::to_string(StaffSize(settings.staffSize)) + ")\n";
  out += "\\header {\n  title = " + Quoted(ArchiveTextUtf8(song.text)) + "\n  subtitle = " +
         Quoted(ArchiveTextUtf8(song.name) + ".git") + "\n  tagline = ##f\n}\n";
  out += "\\score {\n  \\new Staff \\with { instrumentName = \"Gitarre\" } {\n";
  // The bars are set by hand, where the screen has them: free time with a
  // 4/4 signature.
  out += "    \\clef \"treble_8\" \\time 4/4 \\cadenzaOn\n   ";
  const std::vector<bool> bars = BarsAfter(song.music);
  for (std::size_t i = 0; i < song.music.chords.size(); ++i) {
    const music::Chord& chord = song.music.chords[i];
    out += " <";
    for (std::size_t k = 0; k < chord.notes.size(); ++k) {
      out += (k > 0 ? " " : "") + LilyName(chord.notes[k].pitch);
    }
    out += ">" + std::to_string(chord.value.denominator);
    if (bars[i]) out += i + 1 == bars.size() ? " \\bar \"|.\"" : " \\bar \"|\"\n   ";
  }
  out += "\n  }\n  \\layout { }\n}\n";
  return out;
}

Engraving Engrave(const std::string& source, const std::string& pdfPath,
                  const std::function<bool()>& keepGoing, std::chrono::seconds limit) {
  Engraving result;
  const std::string program = LilyPondProgram();
  if (program.empty()) {
    result.errorLine = "LilyPond fehlt (Paket lilypond)";
    return result;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "ziridavi-grafik-XXXXXX").string();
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
        result.errorLine = "LilyPond brauchte zu lange (über "_cp + std::to_string(limit.count()) + " s)";
        break;
      }
    }
    if (!ended) {
      lilypond.Stop();
    } else if (lilypond.ExitStatus() != 0 || !std::filesystem::exists(folder / "score.pdf")) {
      const std::string line = FirstErrorLine(lilypond.Output());
      result.errorLine = Cp437(line.empty() ? "LilyPond endete mit Code " + std::to_string(lilypond.ExitStatus()) : line);
    } else {
      std::ifstream in(folder / "score.pdf", std::ios::binary);
      const std::string pdf{std::istreambuf_iterator<char>(in), {}};
      try {
        WriteWholeFile(pdfPath, pdf);
        result.ok = true;
      } catch (const RunTimeError& error) {
        result.errorLine = "PDF nicht geschrieben, Fehlercode :" + NumberText(error.number);
      }
    }
  }
  return result;
}

}  // namespace zd::score
