// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing MusicXML.
#include "modules/score/musicxml.h"

#include <cmath>
#include <cstdio>

#include "modules/score/measures.h"
#include "modules/score/text_out.h"

namespace zd::score {
namespace {

// Divisions per quarter: a 32nd note is one.
constexpr int kDivisions = kBarUnits / 4;
// General MIDI program 25 counted from 1: the nylon-string guitar.
constexpr int kGuitarProgram = 25;

const char* TypeName(int denominator) {
  switch (denominator) {
    case 1:
      return "whole";
    case 2:
      return "half";
    case 4:
      return "quarter";
    case 8:
      return "eighth";
    case 16:
      return "16th";
    default:
      return "32nd";
  }
}

const char* AccidentalName(Shown shown) {
  switch (shown) {
    case Shown::kSharp:
      return "sharp";
    case Shown::kFlat:
      return "flat";
    case Shown::kNatural:
      return "natural";
    default:
      return "";
  }
}

// Beams of eighths (level 1), 16ths (2) and 32nds (3).
int BeamLevels(const WrittenValue& value) {
  return value.denominator >= 32 ? 3 : value.denominator >= 16 ? 2 : value.denominator >= 8 ? 1 : 0;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

void Attributes(std::string& out, double speed) {
  out +=
      "      <attributes>\n"
      "        <divisions>" +
      std::to_string(kDivisions) +
      "</divisions>\n"
      "        <key><fifths>0</fifths></key>\n"
      "        <time><beats>4</beats><beat-type>4</beat-type></time>\n"
      // The guitar's clef: it sounds an octave below the treble clef.
      "        "
      "<clef><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef>\n"
      "      </attributes>\n"
      "      <direction placement=\"above\">\n"
      "        <direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>" +
      Number(speed) +
      "</per-minute></metronome></direction-type>\n"
      "        <sound tempo=\"" +
      Number(speed) +
      "\"/>\n"
      "      </direction>\n";
}

// The beam elements of one value: `group` of each value of the measure,
// `index` this one's, for each level begin, continue, end or a hook.
std::string Beams(const std::vector<WrittenValue>& values, const std::vector<int>& groups,
                  std::size_t index) {
  if (groups[index] == 0) return "";
  const auto levelAt = [&](std::size_t i) {
    return i < groups.size() && groups[i] == groups[index] ? BeamLevels(values[i]) : 0;
  };
  std::string out;
  const int levels = BeamLevels(values[index]);
  for (int level = 1; level <= levels; ++level) {
    const bool before = index > 0 && levelAt(index - 1) >= level;
    const bool after = levelAt(index + 1) >= level;
    const bool first = index == 0 || groups[index - 1] != groups[index];
    const char* kind = before && after ? "continue"
                       : before        ? "end"
                       : after         ? "begin"
                       : first         ? "forward hook"
                                       : "backward hook";
    out += "        <beam number=\"" + std::to_string(level) + "\">" + kind + "</beam>\n";
  }
  return out;
}

}  // namespace

std::string MusicXml(const modules::ModuleSong& song) {
  const std::string title = XmlEscaped(ArchiveTextUtf8(song.text));
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"4.0\">\n"
      "  <movement-title>" +
      title +
      "</movement-title>\n"
      "  <identification>\n"
      "    <encoding><software>ziridavi-grafik</software></encoding>\n"
      "  </identification>\n"
      "  <part-list>\n"
      "    <score-part id=\"P1\">\n"
      "      <part-name>Gitarre</part-name>\n"
      "      <score-instrument "
      "id=\"P1-I1\"><instrument-name>Gitarre</instrument-name></score-instrument>\n"
      "      <midi-instrument id=\"P1-I1\"><midi-channel>1</midi-channel><midi-program>" +
      std::to_string(kGuitarProgram) +
      "</midi-program></midi-instrument>\n"
      "    </score-part>\n"
      "  </part-list>\n"
      "  <part id=\"P1\">\n";
  const std::vector<Measure> measures = MeasuresOf(song.music);
  for (std::size_t m = 0; m < measures.size(); ++m) {
    const Measure& measure = measures[m];
    out += "    <measure number=\"" + std::to_string(m + 1) + "\">\n";
    if (m == 0) Attributes(out, song.speed);
    std::vector<WrittenValue> values;
    for (const Piece& piece : measure.pieces)
      values.insert(values.end(), piece.values.begin(), piece.values.end());
    const std::vector<int> groups = BeamGroups(measure);
    std::size_t index = 0;
    for (const Piece& piece : measure.pieces) {
      for (std::size_t v = 0; v < piece.values.size(); ++v, ++index) {
        const WrittenValue& value = piece.values[v];
        const std::string common =
            "        <duration>" + std::to_string(value.Length()) + "</duration>\n";
        const std::string shape = "        <voice>1</voice>\n        <type>" +
                                  std::string(TypeName(value.denominator)) + "</type>\n" +
                                  (value.dotted ? "        <dot/>\n" : "");
        if (piece.chord < 0) {
          out += "      <note>\n        <rest/>\n" + common + shape + "      </note>\n";
          continue;
        }
        const bool tieBefore = v > 0 || piece.tiedIn;
        const bool tieAfter = v + 1 < piece.values.size() || piece.tiedOut;
        const music::Chord& chord = song.music.chords[static_cast<std::size_t>(piece.chord)];
        for (std::size_t k = 0; k < chord.notes.size(); ++k) {
          // Written an octave above the sound: the pitch here is the sounding one.
          const music::WrittenPitch& p = chord.notes[k].pitch;
          out += "      <note>\n";
          if (k > 0) out += "        <chord/>\n";
          out += "        <pitch><step>" + std::string(1, p.step) + "</step>";
          if (p.alter != 0) out += "<alter>" + std::to_string(p.alter) + "</alter>";
          out += "<octave>" + std::to_string(p.octave - 1) + "</octave></pitch>\n";
          out += common;
          if (tieBefore) out += "        <tie type=\"stop\"/>\n";
          if (tieAfter) out += "        <tie type=\"start\"/>\n";
          out += shape;
          const Shown shown =
              v == 0 && k < piece.accidentals.size() ? piece.accidentals[k] : Shown::kNone;
          if (shown != Shown::kNone)
            out += "        <accidental>" + std::string(AccidentalName(shown)) + "</accidental>\n";
          if (k == 0) out += Beams(values, groups, index);
          if (tieBefore || tieAfter) {
            out += "        <notations>";
            if (tieBefore) out += "<tied type=\"stop\"/>";
            if (tieAfter) out += "<tied type=\"start\"/>";
            out += "</notations>\n";
          }
          out += "      </note>\n";
        }
      }
    }
    if (m + 1 == measures.size()) {
      out += "      <barline location=\"right\"><bar-style>light-heavy</bar-style></barline>\n";
    }
    out += "    </measure>\n";
  }
  out += "  </part>\n</score-partwise>\n";
  return out;
}

}  // namespace zd::score
