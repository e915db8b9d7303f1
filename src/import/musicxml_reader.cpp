// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/musicxml_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace zd::import {
namespace {

// The notes of a file beyond which it is not a song of ours.
constexpr std::size_t kMostNotes = 20000;

using Node = const xmlNode*;

// Children of a libxml2 node also include text and comments, so the type is tested before the
// name. A null node is simply no match.
bool Is(Node node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Looks at direct children only and returns the first match. Null in gives null out, so lookups
// can be nested, as in Child(Child(root, "work"), "work-title"), without testing each step.
Node Child(Node node, const char* name) {
  if (node == nullptr) return nullptr;
  for (Node c = node->children; c != nullptr; c = c->next) {
    if (Is(c, name)) return c;
  }
  return nullptr;
}

std::vector<Node> Children(Node node, const char* name) {
  std::vector<Node> found;
  if (node == nullptr) return found;
  for (Node c = node->children; c != nullptr; c = c->next) {
    if (Is(c, name)) found.push_back(c);
  }
  return found;
}

// A missing node and an empty one both give "". libxml2 hands back an allocated copy of the
// content, which has to be freed here after it is copied into the string.
std::string Text(Node node) {
  if (node == nullptr) return "";
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string Attribute(Node node, const char* name) {
  if (node == nullptr) return "";
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The whole text has to be a number: "12" is 12, but "3+2" or "4.5" gives the fallback, as does an
// empty text.
long long Number(const std::string& text, long long otherwise = 0) {
  if (text.empty()) return otherwise;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0' ? value : otherwise;
}

double Decimal(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' ? value : 0;
}

std::string Lower(std::string text) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which the
  // bytes of a UTF-8 umlaut would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One entry of the part list, in the order the part number of the command line counts. The id
// leads to the part element that holds the music.
struct PartInfo {
  std::string id;
  std::string name;
  int program = 0;  // 1-based, as MusicXML counts
  bool guitar = false;
};

// A second sign of a guitar part, for files whose name and program do not tell. A null part has no
// measures and gives false.
bool HasTabClef(Node part) {
  for (Node measure : Children(part, "measure")) {
    for (Node attributes : Children(measure, "attributes")) {
      for (Node clef : Children(attributes, "clef")) {
        if (Text(Child(clef, "sign")) == "TAB") return true;
      }
    }
    break;  // the first measure says what the part is
  }
  return false;
}

std::vector<PartInfo> PartsOf(Node root) {
  std::vector<PartInfo> parts;
  for (Node scorePart : Children(Child(root, "part-list"), "score-part")) {
    PartInfo info;
    info.id = Attribute(scorePart, "id");
    info.name = Text(Child(scorePart, "part-name"));
    for (Node midi : Children(scorePart, "midi-instrument")) {
      if (info.program == 0)
        info.program = static_cast<int>(Number(Text(Child(midi, "midi-program"))));
    }
    const std::string name = Lower(info.name);
    // Any one sign is enough: a program from 25 to 32, or a name containing either word, so \"Bass
    // Guitar\" counts too.
    info.guitar = (info.program >= 25 && info.program <= 32) ||
                  name.find("gitarre") != std::string::npos ||
                  name.find("guitar") != std::string::npos;
    parts.push_back(info);
  }
  return parts;
}

Node PartNode(Node root, const std::string& id) {
  for (Node part : Children(root, "part")) {
    if (Attribute(part, "id") == id) return part;
  }
  return nullptr;
}

// The written pitch on the guitar's staff of a pitch element: the sounding
// pitch (the pitch itself, or the written one moved by the part's
// transposition) an octave up.
music::WrittenPitch WrittenOf(Node pitch, int transposeOctaves) {
  music::WrittenPitch written;
  const std::string step = Text(Child(pitch, "step"));
  // A missing step becomes C and a missing octave 4, so an incomplete pitch still gives a note.
  written.step = step.empty() ? 'C' : step[0];
  // A fractional alteration goes to the nearest semitone, halves away from zero: 0.5 becomes 1.
  written.alter = static_cast<int>(std::lround(Decimal(Text(Child(pitch, "alter")))));
  // Octave 4 in a part with octave-change -1 sounds in 3 and is written in 4 - 1 + 1 = 4; without
  // a transposition, octave 3 is written in 4.
  written.octave = static_cast<int>(Number(Text(Child(pitch, "octave")), 4)) + transposeOctaves + 1;
  return written;
}

int FingeringOf(Node note) {
  // Our own export names each note's fingering: id="P1-g7-12" is a note of
  // fingering 7.
  const std::string id = Attribute(note, "id");
  const auto at = id.find("-g");
  if (at == std::string::npos) return 0;
  const std::string rest = id.substr(at + 2);
  // For \"P1-g7-12\" rest is \"7-12\" and the part before the dash gives 7. Anything that is not a
  // number gives 0, the same as no fingering.
  return static_cast<int>(Number(rest.substr(0, rest.find('-'))));
}

// Both can be true at once: a note in the middle of a chain of ties ends one and starts the next.
struct TieState {
  bool starts = false;
  bool stops = false;
};

// MusicXML has tie for the sound and tied for the notation; either is accepted, so a file that
// writes only one of them still has its notes joined.
TieState TiesOf(Node note) {
  TieState tie;
  for (Node t : Children(note, "tie")) {
    const std::string type = Attribute(t, "type");
    tie.starts = tie.starts || type == "start";
    tie.stops = tie.stops || type == "stop";
  }
  for (Node notations : Children(note, "notations")) {
    for (Node t : Children(notations, "tied")) {
      const std::string type = Attribute(t, "type");
      tie.starts = tie.starts || type == "start";
      tie.stops = tie.stops || type == "stop";
    }
  }
  return tie;
}

// The first string number from 1 to 6 wins; others are passed over, and 0 means the file gives
// none.
int StringOf(Node note) {
  for (Node notations : Children(note, "notations")) {
    for (Node technical : Children(notations, "technical")) {
      const long long s = Number(Text(Child(technical, "string")));
      if (s >= 1 && s <= 6) return static_cast<int>(s);
    }
  }
  return 0;
}

// The MIDI key of a pitch, with C4 as 60: E2 is 12 * 3 + 4 = 40. An unknown step counts as C.
int KeyOfStep(const std::string& step, int alter, int octave) {
  static const std::map<char, int> semitones = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
  const auto it = semitones.find(step.empty() ? 'C' : step[0]);
  return 12 * (octave + 1) + (it == semitones.end() ? 0 : it->second) + alter;
}

// Reads one part's measures into the score.
class PartReader {
 public:
  // Keeps a reference, so the score must outlive the reader. The staff is 1-based.
  PartReader(ImportedScore& score, int staff) : score_(score), staff_(staff) {}

  // Measures are numbered by counting from 1, not by their own number attribute; the count tells
  // ReadMeasure which one may be an upbeat and names the bar in the messages. On false the score
  // holds the notes read until then.
  bool Read(Node part, std::string* error) {
    int number = 0;
    for (Node measure : Children(part, "measure")) {
      ++number;
      if (!ReadMeasure(measure, number, error)) return false;
    }
    return true;
  }

  // To be called once, after Read: the flags and counts gathered over all measures become at most
  // one line for each kind of change.
  void Finish() {
    if (rounded_)
      score_.changes.push_back("Dauern, die nicht ins Raster von 1/192 passen, gerundet");
    if (graces_ > 0)
      score_.changes.push_back(std::to_string(graces_) + " Vorschlagnote(n) ausgelassen");
    if (metreChanged_ > 0)
      score_.changes.push_back("Taktwechsel in Takt " + std::to_string(metreChanged_) +
                               ": der erste Takt (" + std::to_string(score_.beats) + "/" +
                               std::to_string(score_.beatType) + ") gilt für das ganze Lied");
    if (keyChanged_ > 0)
      score_.changes.push_back("Tonartwechsel in Takt " + std::to_string(keyChanged_) +
                               ": die erste Tonart gilt für das ganze Lied");
    if (chromatic_) score_.changes.push_back("Transposition um Halbtöne nicht übernommen");
  }

 private:
  // Turns a count of divisions (parts of a quarter) into ticks, to the nearest. With 5 divisions a
  // quarter, whole is 20 and a count of 1 gives 192 / 20 = 9.6, so (192 + 10) / 20 = 10 and
  // rounded_ is set.
  long long Ticks(long long divisionsCount) {
    const long long whole = 4 * divisions_;
    const long long scaled = divisionsCount * kTicksPerWhole;
    if (scaled % whole != 0) rounded_ = true;
    return (scaled + whole / 2) / whole;
  }

  void ReadAttributes(Node attributes, int number) {
    const long long d = Number(Text(Child(attributes, "divisions")));
    // Only a positive value is taken, since Ticks divides by it; attributes without divisions
    // leave the last one in force.
    if (d > 0) divisions_ = d;
    if (Node key = Child(attributes, "key")) {
      const int fifths = static_cast<int>(Number(Text(Child(key, "fifths"))));
      // The first key is the song's. After that only the number of the first measure with a
      // different key is kept, for the message; the metre below is handled the same way.
      if (!haveKey_) {
        score_.fifths = fifths;
        haveKey_ = true;
      } else if (fifths != score_.fifths && keyChanged_ == 0) {
        keyChanged_ = number;
      }
    }
    if (Node time = Child(attributes, "time")) {
      const int beats = static_cast<int>(Number(Text(Child(time, "beats"))));
      const int beatType = static_cast<int>(Number(Text(Child(time, "beat-type"))));
      // A metre that is not two plain numbers, such as 3+2 over 8, reads as 0 and is passed over.
      // This also keeps beatType from becoming 0, by which ReadMeasure divides.
      if (beats > 0 && beatType > 0) {
        if (!haveTime_) {
          score_.beats = beats;
          score_.beatType = beatType;
          haveTime_ = true;
        } else if ((beats != score_.beats || beatType != score_.beatType) && metreChanged_ == 0) {
          metreChanged_ = number;
        }
      }
    }
    if (Node transpose = Child(attributes, "transpose")) {
      transposeOctaves_ = static_cast<int>(Number(Text(Child(transpose, "octave-change"))));
      if (Number(Text(Child(transpose, "chromatic"))) % 12 != 0) chromatic_ = true;
    }
    for (Node details : Children(attributes, "staff-details")) {
      const std::string number = Attribute(details, "number");
      // Details without a number apply to whichever staff is read; numbered ones only to their
      // own.
      if (!number.empty() && Number(number) != staff_) continue;
      std::vector<int> lines;
      for (Node tuning : Children(details, "staff-tuning")) {
        const long long line = Number(Attribute(tuning, "line"));
        // The line becomes an index into six entries, so others must be left out here.
        if (line < 1 || line > 6) continue;
        lines.resize(6, 0);
        lines[static_cast<std::size_t>(line - 1)] =
            KeyOfStep(Text(Child(tuning, "tuning-step")),
                      static_cast<int>(std::lround(Decimal(Text(Child(tuning, "tuning-alter"))))),
                      static_cast<int>(Number(Text(Child(tuning, "tuning-octave")))));
      }
      if (lines.size() == 6 && Number(Text(Child(details, "staff-lines")), 6) == 6) {
        // Line 1 is the lowest string; the song counts from the highest.
        score_.openStrings.assign(lines.rbegin(), lines.rend());
      }
      const long long capo = Number(Text(Child(details, "capo")));
      if (capo > 0) score_.capo = static_cast<int>(capo);
    }
  }

  // The first tempo found holds for the whole song. Within one direction the sound element goes
  // before the printed metronome mark, which is used only where its beat unit is a quarter.
  void ReadDirection(Node direction) {
    if (score_.tempo > 0) return;
    for (Node sound : Children(direction, "sound")) {
      const double tempo = Decimal(Attribute(sound, "tempo"));
      if (tempo > 0) score_.tempo = tempo;
    }
    if (score_.tempo > 0) return;
    for (Node type : Children(direction, "direction-type")) {
      for (Node metronome : Children(type, "metronome")) {
        const double perMinute = Decimal(Text(Child(metronome, "per-minute")));
        if (perMinute > 0 && Text(Child(metronome, "beat-unit")) == "quarter")
          score_.tempo = perMinute;
      }
    }
  }

  // position and lastStart are in divisions from the start of the measure and belong to
  // ReadMeasure. They are moved on before the staff, cue and rest tests, because skipped notes
  // take up time too. False is returned only when there are too many notes.
  bool ReadNote(Node note, long long& position, long long& lastStart, std::string* error) {
    // Grace notes have no duration, so they leave before the position is touched.
    if (Child(note, "grace") != nullptr) {
      ++graces_;
      return true;
    }
    const long long duration = Number(Text(Child(note, "duration")));
    const bool chord = Child(note, "chord") != nullptr;
    // A chord element means the note sounds with the one before it: it takes that note's start and
    // does not advance the position.
    const long long start = chord ? lastStart : position;
    if (!chord) position += duration;
    lastStart = start;
    const long long staff = Number(Text(Child(note, "staff")), 1);
    if (staff != staff_ || Child(note, "cue") != nullptr) return true;
    Node pitch = Child(note, "pitch");
    if (pitch == nullptr) return true;  // a rest, or an unpitched note
    if (score_.notes.size() >= kMostNotes) {
      *error = "mehr als " + std::to_string(kMostNotes) + " Noten: kein Lied";
      return false;
    }
    ImportedNote imported;
    imported.start = measureStart_ + Ticks(start);
    // Both ends are rounded and then subtracted, so neighbours still meet. With 5 divisions a
    // quarter, notes of length 1 fall at 0, 10 and 19, with lengths 10 and 9. Rounding each length
    // alone would give 10 twice and break the tie test below, which needs end and start to be
    // equal.
    imported.length = Ticks(start + duration) - Ticks(start);
    imported.written = WrittenOf(pitch, transposeOctaves_);
    imported.string = StringOf(note);
    imported.fingering = FingeringOf(note);
    const TieState tie = TiesOf(note);
    const int key = music::KeyOf(imported.written);
    // A tied note goes on in the one it is tied to: one note of the whole
    // length, unless the two belong to different fingerings of our own.
    if (tie.stops) {
      // Looked up by key, so a tie is found again even if the two notes are spelled differently.
      const auto open = openTies_.find(key);
      if (open != openTies_.end()) {
        ImportedNote& held = score_.notes[open->second];
        if (held.start + held.length == imported.start && held.fingering == imported.fingering) {
          // The held note grows in place and no second one is stored: two tied quarters become one
          // note of 48 + 48 = 96 ticks. The entry stays open while the tie goes on.
          held.length += imported.length;
          if (!tie.starts) openTies_.erase(open);
          return true;
        }
      }
    }
    score_.notes.push_back(imported);
    if (tie.starts) {
      // A later tie on the same key replaces the entry; a note that starts no tie removes it, so
      // nothing later is joined to an old note.
      openTies_[key] = score_.notes.size() - 1;
    } else {
      openTies_.erase(key);
    }
    return true;
  }

  bool ReadMeasure(Node measure, int number, std::string* error) {
    long long position = 0;
    long long longest = 0;
    long long lastStart = 0;
    // Document order matters: attributes apply to the notes after them, and backup returns to an
    // earlier point for another voice. position may therefore end before the furthest point
    // reached, which longest keeps.
    for (Node c = measure->children; c != nullptr; c = c->next) {
      if (Is(c, "attributes")) {
        ReadAttributes(c, number);
      } else if (Is(c, "direction")) {
        ReadDirection(c);
      } else if (Is(c, "note")) {
        if (!ReadNote(c, position, lastStart, error)) return false;
      } else if (Is(c, "backup")) {
        position -= Number(Text(Child(c, "duration")));
        if (position < 0) position = 0;
      } else if (Is(c, "forward")) {
        position += Number(Text(Child(c, "duration")));
      }
      longest = std::max(longest, position);
    }
    // The next measure starts where this one's content ends, not where the metre would end it, so
    // a short first measure shifts the rest with it.
    const long long length = Ticks(longest);
    const long long bar = kTicksPerWhole * score_.beats / score_.beatType;
    // In 3/4 a bar is 192 * 3 / 4 = 144 ticks; a first measure holding one quarter is 48 and
    // becomes the upbeat. An empty one does not.
    if (number == 1 && length > 0 && length < bar) score_.upbeat = length;
    measureStart_ += length;
    return true;
  }

  ImportedScore& score_;
  int staff_;
  // Divisions per quarter, always above 0.
  long long divisions_ = 1;
  // Start of the current measure in ticks from the beginning of the piece, while positions inside
  // a measure are in divisions.
  long long measureStart_ = 0;
  int transposeOctaves_ = 0;
  bool haveKey_ = false;
  bool haveTime_ = false;
  bool rounded_ = false;
  bool chromatic_ = false;
  int graces_ = 0;
  // The number of the first measure where the metre changed, 0 for none; keyChanged_ likewise.
  int metreChanged_ = 0;
  int keyChanged_ = 0;
  // Sounding tie chains: key to index in score_.notes. Indices stay valid as the vector grows, but
  // not if it were sorted, so sorting waits until the reading is over.
  std::map<int, std::size_t> openTies_;
};

// Lets unique_ptr own the document, so each early return of ReadMusicXml frees it.
struct DocumentDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string TitleOf(Node root) {
  std::string title = Text(Child(root, "movement-title"));
  if (title.empty()) title = Text(Child(Child(root, "work"), "work-title"));
  return title;
}

std::string AdditionsOf(Node root) {
  for (Node field :
       Children(Child(Child(root, "identification"), "miscellaneous"), "miscellaneous-field")) {
    if (Attribute(field, "name") == "ziridavi-zusatz") {
      // Read without Text, which would trim the white space at the ends: the additions are to come
      // through unchanged.
      xmlChar* content = xmlNodeGetContent(field);
      std::string text = content ? reinterpret_cast<const char*>(content) : "";
      xmlFree(content);
      return text;
    }
  }
  return "";
}

}  // namespace

// Parses the document, picks a part, lets PartReader fill the score and sorts it. Each failure
// returns with ok still false and a message in error; the score may then be partly filled and is
// not to be used.
ReadResult ReadMusicXml(std::string_view document, const ImportChoice& choice) {
  ReadResult result;
  if (document.size() > kLargestDocument) {
    result.error =
        "Datei zu groß für ein Lied (über " + std::to_string(kLargestDocument >> 20) + " MB)";
    return result;
  }
  // Entities are what a billion laughs and an external entity are made of;
  // no score needs them.
  if (document.find("<!ENTITY") != std::string_view::npos) {
    result.error = "Datei deklariert XML-Entitäten: nicht gelesen";
    return result;
  }
  // NONET forbids fetching over the network, NOERROR and NOWARNING keep libxml2 from printing, and
  // NOCDATA turns CDATA sections into plain text nodes. The message is fetched from
  // xmlGetLastError instead.
  std::unique_ptr<xmlDoc, DocumentDeleter> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), "score.musicxml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
  if (!doc) {
    const xmlError* last = xmlGetLastError();
    result.error = std::string("kein gültiges XML") +
                   (last && last->message ? std::string(": ") + last->message : std::string());
    while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' '))
      result.error.pop_back();
    return result;
  }
  // Every Node from here on points into doc and is valid only as long as it lives.
  Node root = xmlDocGetRootElement(doc.get());
  // In this form the measures contain the parts, the reverse of what PartReader walks through.
  if (Is(root, "score-timewise")) {
    result.error = "MusicXML im Format score-timewise wird nicht gelesen (bitte partwise)";
    return result;
  }
  if (!Is(root, "score-partwise")) {
    result.error = "keine MusicXML-Partitur";
    return result;
  }
  const std::vector<PartInfo> parts = PartsOf(root);
  if (parts.empty()) {
    result.error = "die Partitur hat keine Stimme";
    return result;
  }
  std::size_t chosen = 0;
  if (choice.part > 0) {
    if (static_cast<std::size_t>(choice.part) > parts.size()) {
      result.error = "Stimme " + std::to_string(choice.part) + " gibt es nicht (die Partitur hat " +
                     std::to_string(parts.size()) + ")";
      return result;
    }
    chosen = static_cast<std::size_t>(choice.part - 1);
  } else {
    // parts.size() stands for \"none found yet\". The first part that looks like a guitar or has a
    // tablature clef wins, else the first of all.
    chosen = parts.size();
    for (std::size_t i = 0; i < parts.size() && chosen == parts.size(); ++i) {
      if (parts[i].guitar || HasTabClef(PartNode(root, parts[i].id))) chosen = i;
    }
    if (chosen == parts.size()) chosen = 0;
  }
  Node part = PartNode(root, parts[chosen].id);
  // A part can be listed in part-list and still have no part element with its id.
  if (part == nullptr) {
    result.error = "Stimme " + parts[chosen].id + " fehlt in der Partitur";
    return result;
  }
  ImportedScore& score = result.score;
  score.title = TitleOf(root);
  score.additions = AdditionsOf(root);
  if (parts.size() > 1) {
    score.changes.push_back("Stimme " + std::to_string(chosen + 1) + " von " +
                            std::to_string(parts.size()) + " übernommen (\"" + parts[chosen].name +
                            "\")");
  }
  // Staff 1 is the default here as in ReadNote, where a note without a staff element counts as
  // staff 1, so files with a single staff match.
  PartReader reader(score, choice.staff > 0 ? choice.staff : 1);
  if (!reader.Read(part, &result.error)) return result;
  reader.Finish();
  // Voices written after a backup come later in the list although they start earlier. The sort is
  // stable, so notes struck together keep the order of the file.
  std::stable_sort(score.notes.begin(), score.notes.end(),
                   [](const ImportedNote& a, const ImportedNote& b) { return a.start < b.start; });
  result.ok = true;
  return result;
}

}  // namespace zd::import
