// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing MusicXML.
#include "modules/score/musicxml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modules/score/text_out.h"
#include "music/measures.h"

namespace zd::score {
namespace {

// Divisions per quarter: a 32nd note is one.
// General MIDI program 25 counted from 1: the nylon-string guitar.
constexpr int kGuitarProgram = 25;
constexpr const char* kTablaturePartName = "Gitarre (Tabulatur)";

// The default branch takes 32, the one other denominator that Spelled produces. The dot is not
// part of the type name: Measures writes it as an element of its own.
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

const char* AccidentalName(music::Shown shown) {
  switch (shown) {
    case music::Shown::kSharp:
      return "sharp";
    case music::Shown::kFlat:
      return "flat";
    case music::Shown::kNatural:
      return "natural";
    default:
      return "";
  }
}

// Beams of eighths (level 1), 16ths (2) and 32nds (3).
int BeamLevels(const music::WrittenValue& value) {
  return value.denominator >= 32 ? 3 : value.denominator >= 16 ? 2 : value.denominator >= 8 ? 1 : 0;
}

// Up to seven significant digits without trailing zeros, so 120.0 becomes "120" and 92.5 stays
// "92.5".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

// `element` is the prefix MusicXML puts before step and alter in tunings, roots and basses: "root"
// with C sharp gives root-step C and root-alter 1. A natural note gets no alter element. The
// octave is left to the caller, as roots and basses have none.
std::string PitchText(const char* element, const music::WrittenPitch& p) {
  const std::string e = element;
  std::string out = "<" + e + "-step>" + std::string(1, p.step) + "</" + e + "-step>";
  if (p.alter != 0) out += "<" + e + "-alter>" + std::to_string(p.alter) + "</" + e + "-alter>";
  return out;
}

// The tablature's lines, numbered from the bottom: the lowest string first.
std::string StaffDetails(const tab::TuningChoice& choice) {
  std::string out = "        <staff-details>\n          <staff-lines>6</staff-lines>\n";
  const auto strings = tab::OpenStrings(choice.tuning);
  for (int line = 1; line <= tab::kStrings; ++line) {
    const music::WrittenPitch& p = strings[static_cast<std::size_t>(tab::kStrings - line)];
    out += "          <staff-tuning line=\"" + std::to_string(line) + "\">" +
           PitchText("tuning", p) + "<tuning-octave>" + std::to_string(p.octave) +
           "</tuning-octave></staff-tuning>\n";
  }
  // The capo has to follow the last staff-tuning, as the MusicXML schema fixes the order of these
  // elements.
  if (choice.capo > 0) out += "          <capo>" + std::to_string(choice.capo) + "</capo>\n";
  return out + "        </staff-details>\n";
}

const char* KindName(chords::Kind kind) {
  switch (kind) {
    case chords::Kind::Major:
    case chords::Kind::AddNine:
      return "major";
    case chords::Kind::Minor:
      return "minor";
    case chords::Kind::Seventh:
      return "dominant";
    case chords::Kind::MajorSeventh:
      return "major-seventh";
    case chords::Kind::MinorSeventh:
      return "minor-seventh";
    case chords::Kind::Diminished:
      return "diminished";
    case chords::Kind::Augmented:
      return "augmented";
    case chords::Kind::Suspended2:
      return "suspended-second";
    case chords::Kind::Suspended4:
      return "suspended-fourth";
    case chords::Kind::Sixth:
      return "major-sixth";
    case chords::Kind::MinorSixth:
      return "minor-sixth";
    case chords::Kind::Ninth:
      return "dominant-ninth";
    case chords::Kind::HalfDiminished:
      return "half-diminished";
    case chords::Kind::DiminishedSeventh:
      return "diminished-seventh";
    case chords::Kind::SeventhSuspended4:
      return "suspended-fourth";
    case chords::Kind::MajorNinth:
      return "major-ninth";
    case chords::Kind::MinorNinth:
      return "minor-ninth";
    case chords::Kind::SixNine:
      return "major-sixth";
    case chords::Kind::SeventhFlatNine:
      return "dominant";
    case chords::Kind::MinorMajorSeventh:
      return "major-minor";
    case chords::Kind::Power:
      return "power";
  }
  return "major";
}

std::string Harmony(const chords::ChordName& name) {
  std::string out = "      <harmony>\n        <root>" + PitchText("root", name.root) + "</root>\n";
  out += "        <kind text=\"" + XmlEscaped(chords::Suffix(name.kind)) + "\">" +
         KindName(name.kind) + "</kind>\n";
  if (name.slash) out += "        <bass>" + PitchText("bass", name.bass) + "</bass>\n";
  // The kinds MusicXML has no value of its own for: the nearest value and
  // the degree added to it (the added ninth: a major chord with the ninth
  // added), not printed, since the kind's text says it already (printed,
  // readers show "Cadd9(add9)").
  const auto added = [&](int value, int alter) {
    out += "        <degree print-object=\"no\"><degree-value>" + std::to_string(value) +
           "</degree-value><degree-alter>" + std::to_string(alter) +
           "</degree-alter><degree-type>add</degree-type></degree>\n";
  };
  if (name.kind == chords::Kind::AddNine) added(9, 0);
  if (name.kind == chords::Kind::SeventhSuspended4) added(7, -1);
  if (name.kind == chords::Kind::SixNine) added(9, 0);
  if (name.kind == chords::Kind::SeventhFlatNine) added(9, -1);
  return out + "        <staff>1</staff>\n      </harmony>\n";
}

// A note of the tablature that has no string and fret (too low, too high,
// or out of the hand's reach with the others): it keeps its place in the
// part, note for note with the staff, and shows as a bracketed x, as
// tablature marks a note that cannot be played as written.
constexpr const char* kNoPlaceHead = "        <notehead parentheses=\"yes\">x</notehead>\n";

// The order of a chord's notes in a part: as they stand, from the highest
// down; on the tablature those without a place last. Readers that take
// the strings of a chord in order (musicxml2ly) give each string to the
// note it belongs to only when no note without one stands between them.
std::vector<std::size_t> NoteOrder(const tab::ChordPlaces& places, bool tablature) {
  std::vector<std::size_t> order(places.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  if (tablature) {
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t k) { return places[k].mark == tab::Mark::Placed; });
  }
  return order;
}

// MusicXML counts strings from 1 for the highest, against the staff lines in StaffDetails, which
// count from the bottom. The number goes out unchanged, so `place` must count its strings the same
// way.
std::string Technical(const tab::Place& place) {
  return "<technical><string>" + std::to_string(place.string) + "</string><fret>" +
         std::to_string(place.fret) + "</fret></technical>";
}

// A triplet value: three in the time of two.
std::string TimeModification(const music::WrittenValue& value) {
  if (!value.triplet) return "";
  return "        <time-modification><actual-notes>3</actual-notes>"
         "<normal-notes>2</normal-notes></time-modification>\n";
}

// The bracket with its 3 over a triplet group, on its first and last value.
std::string TupletNotation(const music::Piece& piece, std::size_t v) {
  if (piece.tuplet == music::Tuplet::kStart && v == 0)
    return "<tuplet type=\"start\" bracket=\"yes\"/>";
  if (piece.tuplet == music::Tuplet::kStop && v + 1 == piece.values.size())
    return "<tuplet type=\"stop\"/>";
  return "";
}

// Whether note k of a held chord goes on in the next one.
bool TiedIntoNext(const music::Music& music, int chord, int k) {
  const std::size_t next = static_cast<std::size_t>(chord) + 1;
  if (next >= music.chords.size()) return false;
  const int key =
      music.chords[static_cast<std::size_t>(chord)].notes[static_cast<std::size_t>(k)].soundingKey;
  for (const music::Note& note : music.chords[next].notes) {
    if (note.soundingKey == key) return true;
  }
  return false;
}

// The first measure's attributes of the notes (`choice` empty) or of the
// tablature.
void Attributes(std::string& out, const tab::TuningChoice* choice, const music::Music& music,
                int divisions) {
  out += "      <attributes>\n        <divisions>" + std::to_string(divisions) +
         "</divisions>\n        <key><fifths>" + std::to_string(music.keyFifths) +
         "</fifths></key>\n        <time><beats>" + std::to_string(music.metre.beats) +
         "</beats><beat-type>" + std::to_string(music.metre.beatUnit) + "</beat-type></time>\n";
  if (choice == nullptr) {
    // The guitar's clef: it sounds an octave below the treble clef.
    out +=
        "        "
        "<clef><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef>\n";
  } else {
    out += "        <clef><sign>TAB</sign><line>5</line></clef>\n" + StaffDetails(*choice);
  }
  out += "      </attributes>\n";
}

// A line of text over the start of the notes (or, `below`, under them).
void Words(std::string& out, const std::string& utf8, bool below = false) {
  out += std::string("      <direction placement=\"") + (below ? "below" : "above") +
         "\">\n        <direction-type><words>" + XmlEscaped(utf8) +
         "</words></direction-type>\n      </direction>\n";
}

// The capo as words too: the readers take no notice of <capo> (MuseScore
// counts the frets from the nut then), but every one shows a direction.
void CapoWords(std::string& out, const tab::TuningChoice& choice) {
  if (choice.capo > 0) Words(out, CapoLine(choice.capo));
}

// After the last note of a song that ends at an empty fingering, what the
// screens say of it: the file must not look like the whole song.
void GapWords(std::string& out, const music::Gap& gap) {
  if (const auto notice = music::GapNoticeOf(gap))
    Words(out, notice->line1 + " " + notice->line2, true);
}

// The metronome mark is what gets printed, the sound element what playback follows. MusicXML
// counts the sound tempo in quarters per minute, so with a quarter as beat unit the same number
// serves for both.
void Tempo(std::string& out, double speed) {
  out +=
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
std::string Beams(const std::vector<music::WrittenValue>& values, const std::vector<int>& groups,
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

// The measures of one part: the notes with their accidentals, beams and
// the chord names, or (tablature) the notes that have a place, in their
// strings and frets.
std::string Measures(const modules::ModuleSong& song, const SongTab& tab, bool tablature) {
  std::string out;
  // Every note names the fingering it belongs to ("P1-g7-12": part 1,
  // fingering 7, the part's 12th note; a rest "P1-r-13"), so that an import
  // of the file knows where a fingering ends even where two are tied.
  int notes = 0;
  const std::vector<music::Measure> measures = music::MeasuresOf(song.music);
  const int divisions = music::DivisionsPerQuarter(measures);
  for (std::size_t m = 0; m < measures.size(); ++m) {
    const music::Measure& measure = measures[m];
    // An upbeat is the implicit measure 0: the bars count from the first full one.
    const bool upbeat = measure.offset > 0;
    const std::size_t number = song.music.upbeat > 0 ? m : m + 1;
    out += "    <measure number=\"" + std::to_string(number) + "\"" +
           (upbeat ? " implicit=\"yes\"" : "") + ">\n";
    if (m == 0) {
      Attributes(out, tablature ? &tab.choice : nullptr, song.music, divisions);
      if (!tablature) {
        Tempo(out, song.speed);
        CapoWords(out, tab.choice);
      }
    }
    std::vector<music::WrittenValue> values;
    for (const music::Piece& piece : measure.pieces)
      values.insert(values.end(), piece.values.begin(), piece.values.end());
    const std::vector<int> groups = music::BeamGroups(measure);
    std::size_t index = 0;
    for (const music::Piece& piece : measure.pieces) {
      if (!tablature && piece.chord >= 0 && !piece.tiedIn) {
        if (const auto& name = tab.names[static_cast<std::size_t>(piece.chord)])
          out += Harmony(*name);
      }
      for (std::size_t v = 0; v < piece.values.size(); ++v, ++index) {
        const music::WrittenValue& value = piece.values[v];
        const std::string common = "        <duration>" +
                                   std::to_string(music::Divisions(value, divisions)) +
                                   "</duration>\n";
        const std::string shape = "        <voice>1</voice>\n        <type>" +
                                  std::string(TypeName(value.denominator)) + "</type>\n" +
                                  (value.dotted ? "        <dot/>\n" : "");
        const std::string triplet = TimeModification(value);
        const std::string tuplet = TupletNotation(piece, v);
        if (piece.chord < 0) {
          out += "      <note id=\"" + std::string(tablature ? "P2" : "P1") + "-r-" +
                 std::to_string(++notes) + "\">\n        <rest/>\n" + common + shape + triplet;
          if (!tuplet.empty()) out += "        <notations>" + tuplet + "</notations>\n";
          out += "      </note>\n";
          continue;
        }
        const bool last = v + 1 == piece.values.size();
        const bool tieBeforeAll = v > 0 || piece.tiedIn;
        const bool tieAfterAll = !last || piece.tiedOut;
        const music::Chord& chord = song.music.chords[static_cast<std::size_t>(piece.chord)];
        const tab::ChordPlaces& places = tab.places[static_cast<std::size_t>(piece.chord)];
        bool first = true;
        for (const std::size_t k : NoteOrder(places, tablature)) {
          const bool placed = places[k].mark == tab::Mark::Placed;
          // A held fingering ties its notes that the next one sounds too.
          const bool tieBefore = tieBeforeAll || (v == 0 && piece.tieFromPrevious &&
                                                  music::TiedFromPrevious(song.music, piece.chord,
                                                                          static_cast<int>(k)));
          const bool tieAfter =
              tieAfterAll || (last && piece.tieToNext &&
                              TiedIntoNext(song.music, piece.chord, static_cast<int>(k)));
          // Written an octave above the sound: the pitch here is the sounding one.
          const music::WrittenPitch& p = chord.notes[k].pitch;
          out += "      <note id=\"" + std::string(tablature ? "P2" : "P1") + "-g" +
                 std::to_string(chord.number) + "-" + std::to_string(++notes) + "\">\n";
          if (!first) out += "        <chord/>\n";
          out += "        <pitch><step>" + std::string(1, p.step) + "</step>";
          if (p.alter != 0) out += "<alter>" + std::to_string(p.alter) + "</alter>";
          out += "<octave>" + std::to_string(p.octave - 1) + "</octave></pitch>\n";
          out += common;
          if (tieBefore) out += "        <tie type=\"stop\"/>\n";
          if (tieAfter) out += "        <tie type=\"start\"/>\n";
          out += shape;
          const music::Shown shown =
              v == 0 && k < piece.accidentals.size() ? piece.accidentals[k] : music::Shown::kNone;
          if (!tablature && shown != music::Shown::kNone)
            out += "        <accidental>" + std::string(AccidentalName(shown)) + "</accidental>\n";
          out += triplet;
          if (tablature && !placed) out += kNoPlaceHead;
          if (first) out += Beams(values, groups, index);
          const std::string noteTuplet = first ? tuplet : "";
          if (tieBefore || tieAfter || placed || !noteTuplet.empty()) {
            out += "        <notations>";
            if (tieBefore) out += "<tied type=\"stop\"/>";
            if (tieAfter) out += "<tied type=\"start\"/>";
            out += noteTuplet;
            if (placed) out += Technical(places[k]);
            out += "</notations>\n";
          }
          out += "      </note>\n";
          first = false;
        }
      }
    }
    if (m + 1 == measures.size()) {
      if (!tablature) GapWords(out, song.gap);
      out += "      <barline location=\"right\"><bar-style>light-heavy</bar-style></barline>\n";
    }
    out += "    </measure>\n";
  }
  return out;
}

// The notes sound at the full MIDI volume: players of MusicXML strike
// their notes softer than our MIDI file does (MuseScore at velocity 80,
// ours at 100), and at full volume MuseScore's MIDI of the file sounds
// as loud as ours. The tablature is for reading: it does not sound a
// second time. It has a MIDI channel of its own, for a reader that plays
// it sends its volume 0 on that channel, not on the notes' one.
std::string ScorePart(const std::string& id, const std::string& name, int channel, bool silent) {
  return "    <score-part id=\"" + id + "\">\n      <part-name>" + name +
         "</part-name>\n      <score-instrument id=\"" + id +
         "-I1\"><instrument-name>Gitarre</instrument-name></score-instrument>\n"
         "      <midi-instrument id=\"" +
         id + "-I1\"><midi-channel>" + std::to_string(channel) + "</midi-channel><midi-program>" +
         std::to_string(kGuitarProgram) + "</midi-program><volume>" + (silent ? "0" : "100") +
         "</volume></midi-instrument>\n    </score-part>\n";
}

}  // namespace

std::string MusicXml(const modules::ModuleSong& song) {
  return MusicXml(song, TabOf(song.music, {}));
}

// The song's additions as its additions file would hold them, for an
// import to take back as they stand where the notes are this song's.
std::string CarriedAdditions(const modules::ModuleSong& song) {
  SongAdditions additions = song.additions;
  additions.song = song.songChecksum;
  return "    <miscellaneous><miscellaneous-field name=\"ziridavi-zusatz\">" +
         XmlEscaped(FormatAdditions(additions)) + "</miscellaneous-field></miscellaneous>\n";
}

std::string MusicXml(const modules::ModuleSong& song, const SongTab& tab) {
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
      "    <encoding><software>ziridavi-grafik</software></encoding>\n" +
      CarriedAdditions(song) +
      "  </identification>\n"
      "  <part-list>\n" +
      ScorePart("P1", "Gitarre", 1, false) + ScorePart("P2", kTablaturePartName, 2, true) +
      "  </part-list>\n"
      "  <part id=\"P1\">\n" +
      Measures(song, tab, false) + "  </part>\n  <part id=\"P2\">\n" + Measures(song, tab, true) +
      "  </part>\n</score-partwise>\n";
  return out;
}

}  // namespace zd::score
