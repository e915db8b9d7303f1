// Writing MusicXML.
#include "modules/score/musicxml.h"

#include <map>
#include <utility>

#include "modules/score/score_layout.h"
#include "modules/score/text_out.h"

namespace zd::score {
namespace {

// Divisions per quarter: a 32nd note is one.
constexpr int kDivisions = kBarUnits / 4;

const char* TypeName(int denominator) {
  switch (denominator) {
    case 1: return "whole";
    case 2: return "half";
    case 4: return "quarter";
    case 8: return "eighth";
    case 16: return "16th";
    default: return "32nd";
  }
}

void Attributes(std::string& out) {
  out += "      <attributes>\n"
         "        <divisions>" + std::to_string(kDivisions) + "</divisions>\n"
         "        <key><fifths>0</fifths></key>\n"
         "        <time><beats>4</beats><beat-type>4</beat-type></time>\n"
         "        <clef><sign>G</sign><line>2</line></clef>\n"
         // The pitches are the written ones; the guitar sounds an octave lower.
         "        <transpose><diatonic>0</diatonic><chromatic>0</chromatic>"
         "<octave-change>-1</octave-change></transpose>\n"
         "      </attributes>\n";
}

}  // namespace

std::string MusicXml(const modules::ModuleSong& song) {
  const std::string title = XmlEscaped(ArchiveTextUtf8(song.text));
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"4.0\">\n"
      "  <work><work-title>" + title + "</work-title></work>\n"
      "  <movement-title>" + title + "</movement-title>\n"
      "  <identification>\n"
      "    <encoding><software>ziridavi-grafik</software></encoding>\n"
      "  </identification>\n"
      "  <part-list>\n"
      "    <score-part id=\"P1\"><part-name>Gitarre</part-name></score-part>\n"
      "  </part-list>\n"
      "  <part id=\"P1\">\n";
  const std::vector<bool> bars = BarsAfter(song.music);
  int measure = 0;
  bool open = false;
  // The accidentals written so far in the measure, by step and octave: a
  // natural after a sharp or flat of the same note is written out.
  std::map<std::pair<char, int>, int> shown;
  for (std::size_t i = 0; i < song.music.chords.size(); ++i) {
    const music::Chord& chord = song.music.chords[i];
    if (!open) {
      out += "    <measure number=\"" + std::to_string(++measure) + "\">\n";
      if (measure == 1) Attributes(out);
      open = true;
      shown.clear();
    }
    const int duration = Units(chord.value);
    for (std::size_t k = 0; k < chord.notes.size(); ++k) {
      const music::WrittenPitch& p = chord.notes[k].pitch;
      out += "      <note>\n";
      if (k > 0) out += "        <chord/>\n";
      out += "        <pitch><step>" + std::string(1, p.step) + "</step>";
      if (p.alter != 0) out += "<alter>" + std::to_string(p.alter) + "</alter>";
      out += "<octave>" + std::to_string(p.octave) + "</octave></pitch>\n";
      out += "        <duration>" + std::to_string(duration) + "</duration>\n";
      out += "        <voice>1</voice>\n";
      out += "        <type>" + std::string(TypeName(chord.value.denominator)) + "</type>\n";
      const auto key = std::make_pair(p.step, p.octave);
      const auto before = shown.find(key);
      if (p.alter != 0) {
        out += std::string("        <accidental>") + (p.alter > 0 ? "sharp" : "flat") + "</accidental>\n";
      } else if (before != shown.end() && before->second != 0) {
        out += "        <accidental>natural</accidental>\n";
      }
      shown[key] = p.alter;
      out += "      </note>\n";
    }
    if (bars[i]) {
      if (i + 1 == song.music.chords.size()) {
        out += "      <barline location=\"right\"><bar-style>light-heavy</bar-style></barline>\n";
      }
      out += "    </measure>\n";
      open = false;
    }
  }
  out += "  </part>\n</score-partwise>\n";
  return out;
}

}  // namespace zd::score
