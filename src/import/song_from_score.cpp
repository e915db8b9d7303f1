// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/song_from_score.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "music/fretboard.h"

namespace zd::import {
namespace {

// Turns the notes of an imported score into numbered fingerings and the statements that go with
// them. SongBuilder::Build groups the notes into onsets, works out how long each sounds, and
// stores the result in built_ as values that can be written; a length without a single value
// becomes several tied fingerings. Only when built_ is complete does GroupTriplets settle the
// triplets, and Emit then writes everything out. A fingering's number is its index in built_ plus
// one, so entries may only be appended. Every step reports what it had to alter to changes_, which
// Emit turns into lines at its end.
constexpr int kDenominators[] = {1, 2, 4, 8, 16, 32};
constexpr char kSteps[7] = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};

// A note value a fingering can have.
struct Value {
  long long ticks = 0;
  int denominator = 4;
  bool dotted = false;
  bool triplet = false;
};

// For each denominator d, the plain value lasts 1/d of a whole note, the dotted one 3/(2d) and the
// triplet 2/(3d). A triplet 1/8 is thus 1/12 of a whole.
std::vector<Value> AllValues() {
  std::vector<Value> values;
  for (int d : kDenominators) {
    const long long plain = kTicksPerWhole / d;
    values.push_back({plain, d, false, false});
    values.push_back({plain * 3 / 2, d, true, false});
    values.push_back({plain * 2 / 3, d, false, true});
  }
  return values;
}

// Compares without rounding, so a length one tick off has no value. The pointer leads into a
// static table and stays valid.
const Value* ExactValue(long long ticks) {
  static const std::vector<Value> values = AllValues();
  for (const Value& v : values) {
    if (v.ticks == ticks) return &v;
  }
  return nullptr;
}

// A length as plain and dotted values, longest first, none longer than
// `longest`; what is left below a 1/32 is dropped.
std::vector<Value> Split(long long ticks, long long longest) {
  // Takes the longest value that fits, again and again. With 5/8 of a whole, the dotted 1/2 (6/8)
  // is too long, so 1/2 is taken and then 1/8 for the remainder.
  std::vector<Value> parts;
  while (ticks >= kTicksPerWhole / 32) {
    Value best;
    for (int d : kDenominators) {
      const long long plain = kTicksPerWhole / d;
      for (const Value& v : {Value{plain * 3 / 2, d, true, false}, Value{plain, d, false, false}}) {
        if (v.ticks <= ticks && v.ticks <= longest && v.ticks > best.ticks) best = v;
      }
    }
    // Nothing fits when longest is itself below a 1/32. Without this exit ticks would never shrink
    // and the loop would not end.
    if (best.ticks == 0) break;
    parts.push_back(best);
    ticks -= best.ticks;
  }
  return parts;
}

std::string Text(const Value& v) {
  return "1/" + std::to_string(v.denominator) + (v.dotted ? "." : "");
}

int StepIndex(char step) {
  for (int i = 0; i < 7; ++i) {
    if (kSteps[i] == step) return i;
  }
  return 0;
}

// The notes that become one fingering. start is the earliest start among them, and length is
// counted from each note's own start.
struct Onset {
  long long start = 0;
  long long length = 0;  // of its longest note
  std::vector<ImportedNote> notes;
};

// Groups the notes into onsets: by the fingering our own export names,
// else by the time they start.
std::vector<Onset> OnsetsOf(const std::vector<ImportedNote>& notes) {
  // The numbers count only if every note has one. A single note without a number switches the
  // whole score to start times, so that numbers and times never mix as keys of one map.
  const bool named = std::all_of(notes.begin(), notes.end(),
                                 [](const ImportedNote& n) { return n.fingering > 0; });
  std::map<long long, Onset> byKey;
  for (const ImportedNote& note : notes) {
    Onset& onset = byKey[named ? note.fingering : note.start];
    if (onset.notes.empty() || note.start < onset.start) onset.start = note.start;
    onset.notes.push_back(note);
  }
  std::vector<Onset> onsets;
  for (auto& [key, onset] : byKey) {
    for (const ImportedNote& n : onset.notes) onset.length = std::max(onset.length, n.length);
    onsets.push_back(std::move(onset));
  }
  // The map is ordered by its key, and fingering numbers need not follow time. Build relies on
  // time order, since it takes the gap to the next onset as a length.
  std::stable_sort(onsets.begin(), onsets.end(),
                   [](const Onset& a, const Onset& b) { return a.start < b.start; });
  return onsets;
}

// Collects the fingering numbers of each kind of change, for one line each.
class ChangeLines {
 public:
  void Add(const std::string& kind, int fingering) { kinds_[kind].insert(fingering); }
  void Into(std::vector<std::string>& lines) const {
    // The map puts the kinds in alphabetical order, not in the order they occurred, and the set
    // names each fingering once, in ascending order.
    for (const auto& [kind, fingerings] : kinds_) {
      std::string line = kind + " (Griff";
      int shown = 0;
      for (int f : fingerings) {
        // Twelve numbers are shown. Only a thirteenth brings the dots, so exactly twelve end
        // without them.
        if (shown++ == 12) {
          line += " ...";
          break;
        }
        line += " " + std::to_string(f);
      }
      lines.push_back(line + ")");
    }
  }

 private:
  std::map<std::string, std::set<int>> kinds_;
};

// One fingering as it is built: its notes (sounding keys with their written
// pitch and string) and what its additions say.
struct Built {
  std::vector<ImportedNote> notes;
  Value value;
  // Tied to the fingering that follows.
  bool tie = false;
  // The rest after this fingering, as values in a row.
  std::vector<Value> rest;
};

// Guitar music is written an octave above its sound, hence the 12 semitones less.
int SoundingKey(const ImportedNote& note) {
  return music::KeyOf(note.written) - 12;
}

// Leaves at most five notes: octave doublings go first, then the notes
// nearest the middle; the lowest and the highest stay.
bool Reduce(std::vector<ImportedNote>& notes) {
  bool reduced = false;
  while (notes.size() > 5) {
    std::sort(notes.begin(), notes.end(), [](const ImportedNote& a, const ImportedNote& b) {
      return SoundingKey(a) < SoundingKey(b);
    });
    const int middle = (SoundingKey(notes.front()) + SoundingKey(notes.back())) / 2;
    std::size_t drop = 0;
    int nearest = 1 << 30;
    // The first pass looks only at notes whose pitch class occurs more than once, the second at
    // all inner notes. The loop over i leaves out both ends, so drop == 0 can stand for "nothing
    // found". Take the keys 40 47 52 56 59 64: the middle is 52, and 52 shares its pitch class
    // with 40 and 64 at distance 0, so it goes.
    for (int pass = 0; pass < 2 && drop == 0; ++pass) {
      for (std::size_t i = 1; i + 1 < notes.size(); ++i) {
        const int pc = SoundingKey(notes[i]) % 12;
        const bool doubled = std::count_if(notes.begin(), notes.end(), [&](const ImportedNote& n) {
                               return SoundingKey(n) % 12 == pc;
                             }) > 1;
        if (pass == 0 && !doubled) continue;
        const int distance = std::abs(SoundingKey(notes[i]) - middle);
        if (distance < nearest) {
          nearest = distance;
          drop = i;
        }
      }
    }
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(drop));
    reduced = true;
  }
  return reduced;
}

bool StringSounds(const tab::TuningChoice& tuning, int string, int key) {
  for (int fret = 0; fret <= tab::HighestFret(tuning); ++fret) {
    if (tab::SoundingKeyAt(tuning, string, fret) == key) return true;
  }
  return false;
}

class SongBuilder {
 public:
  SongBuilder(const ImportedScore& score, const tab::TuningChoice& tuning)
      : score_(score), tuning_(tuning) {
    // Ticks in one bar, 3/4 of a whole in 3/4 time. It caps the single values that rests and the
    // upbeat are split into.
    bar_ = kTicksPerWhole * score.beats / score.beatType;
  }

  ImportedSong Build() {
    ImportedSong song;
    const std::vector<Onset> onsets = OnsetsOf(score_.notes);
    if (onsets.empty()) {
      song.error = "die Stimme hat keine Noten";
      return song;
    }
    std::vector<ImportedNote> carried;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      const Onset& onset = onsets[i];
      const bool last = i + 1 == onsets.size();
      // The last onset has no successor, so its own longest note bounds it. A note carried into it
      // that rings longer is cut there.
      const long long gap = last ? onset.length : onsets[i + 1].start - onset.start;
      std::vector<ImportedNote> notes = onset.notes;
      // Adds the notes still sounding from before. One that is struck again at the same key is
      // left out, as the new note takes its place.
      for (const ImportedNote& c : carried) {
        const bool there = std::any_of(notes.begin(), notes.end(), [&](const ImportedNote& n) {
          return SoundingKey(n) == SoundingKey(c);
        });
        if (!there) notes.push_back(c);
      }
      carried.clear();
      // The bracket turns each length into the time from the onset to the note's end, which
      // matters where a numbered fingering has notes that start later than its first.
      long long longest = 0;
      for (const ImportedNote& n : notes)
        longest = std::max(longest, n.length - (onset.start - n.start));
      const long long sounding = std::min(gap, longest);
      // Notes that sound on over the next onset are held into it.
      if (!last) {
        // Only the part beyond the next onset is carried. A whole note under an onset lasting 1/4
        // sounds for 1/4 here and goes on with 3/4; the next turn finds it among its notes and can
        // carry it further.
        for (ImportedNote n : notes) {
          const long long ends = n.start + n.length;
          if (ends > onsets[i + 1].start) {
            n.length = ends - onsets[i + 1].start;
            n.start = onsets[i + 1].start;
            carried.push_back(n);
          }
        }
      }
      if (std::any_of(notes.begin(), notes.end(), [&](const ImportedNote& n) {
            return n.length < longest && n.start == onset.start;
          }))
        changes_.Add("kürzere Töne eines Griffs so lang wie sein längster", Number() + 1);
      AddFingering(notes, sounding, !carried.empty());
      // Whenever a note is carried, sounding equals the gap and no rest is left, so a fingering
      // held into the next never gets a rest between.
      const long long rest = last ? 0 : gap - sounding;
      if (rest > 0 && !built_.empty()) AddRest(built_.back(), rest);
    }
    if (onsets.front().start > 0) leading_ = Split(onsets.front().start, bar_);
    // Must come after the loop, because a group shows only once its neighbours exist, and before
    // Emit, which writes the values.
    GroupTriplets();
    // Counts the fingerings after splitting, which can be more than the onsets.
    if (built_.size() > static_cast<std::size_t>(kFingeringCapacity)) {
      song.error = "mehr als " + std::to_string(kFingeringCapacity) + " Griffe (" +
                   std::to_string(built_.size()) + "): zu lang für ein Lied";
      return song;
    }
    Emit(song);
    song.ok = true;
    return song;
  }

 private:
  int Number() const { return static_cast<int>(built_.size()); }

  void AddFingering(std::vector<ImportedNote> notes, long long ticks, bool heldOn) {
    const int number = Number() + 1;
    if (Reduce(notes))
      changes_.Add("mehr als fünf Töne: Oktavdopplungen und mittlere Töne weggelassen", number);
    const Value* exact = ExactValue(ticks);
    std::vector<Value> parts;
    if (exact != nullptr) {
      parts.push_back(*exact);
    } else {
      parts = Split(ticks, kTicksPerWhole);
      // A length below 1/32 still needs a fingering. Zero occurs too, when two numbered fingerings
      // start at the same time.
      if (parts.empty()) parts.push_back({kTicksPerWhole / 32, 32, false, false});
      changes_.Add("Dauer als gebundene Griffe geschrieben", number);
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
      Built b;
      b.notes = notes;
      b.value = parts[p];
      // Each piece but the last is tied to the next one. The last is tied only when a note is held
      // into the following onset, and the tie then covers the whole fingering.
      b.tie = p + 1 < parts.size() || heldOn;
      built_.push_back(b);
    }
  }

  void AddRest(Built& after, long long ticks) {
    const std::vector<Value> parts = Split(ticks, bar_);
    after.rest.insert(after.rest.end(), parts.begin(), parts.end());
  }

  // Three equal triplet values in a row form a group; one outside such a
  // group becomes the nearest plain value.
  void GroupTriplets() {
    std::size_t i = 0;
    while (i < built_.size()) {
      if (!built_[i].value.triplet) {
        ++i;
        continue;
      }
      std::size_t run = i;
      // A run needs equal denominators and no rest between its members; a rest after the last
      // member does no harm. The entry at i always belongs to it, so i moves on each turn.
      while (run < built_.size() && built_[run].value.triplet &&
             built_[run].value.denominator == built_[i].value.denominator &&
             (run == i || built_[run - 1].rest.empty()))
        ++run;
      // Of five triplet 1/8 in a row the first three form a group. The other two become plain
      // 1/16, which is nearer to 1/12 of a whole than 1/8 is.
      const std::size_t grouped = (run - i) / 3 * 3;
      for (std::size_t k = i + grouped; k < run; ++k) {
        Value& v = built_[k].value;
        v = {kTicksPerWhole / (v.denominator * 2), v.denominator * 2, false, false};
        if (v.denominator > 32) v = {kTicksPerWhole / 32, 32, false, false};
        changes_.Add("Triole ohne ihre Gruppe als gerade Note", static_cast<int>(k) + 1);
      }
      i = run;
    }
  }

  // Changes the notes in place. Emit depends on this: it reads the strings from the same list
  // afterwards, so slot and string agree.
  FingeringEntry EntryOf(std::vector<ImportedNote>& notes, int number) {
    const bool flats = score_.fifths < 0;
    for (ImportedNote& n : notes) {
      if (n.written.alter < -1 || n.written.alter > 1) {
        n.written = music::SpelledPitch(music::KeyOf(n.written), flats);
        changes_.Add("Doppelvorzeichen enharmonisch umgeschrieben", number);
      }
      int index = n.written.octave * 7 + StepIndex(n.written.step);
      // Positions count staff steps downwards, so a higher note has a smaller one: the E of octave
      // 4 has index 4 * 7 + 2 = 30 and position 19. Seven positions make an octave, which is why
      // the loops below change position and octave together.
      int position = 49 - index;
      if (position < music::kTopPosition || position > music::kBottomPosition) {
        while (position < music::kTopPosition) position += 7, --n.written.octave;
        while (position > music::kBottomPosition) position -= 7, ++n.written.octave;
        changes_.Add("Töne außerhalb der Notenzeilen um Oktaven versetzt", number);
      }
    }
    // One note per pitch, the lowest first.
    std::sort(notes.begin(), notes.end(), [](const ImportedNote& a, const ImportedNote& b) {
      return SoundingKey(a) < SoundingKey(b);
    });
    // unique only compares neighbours, so the sort has to come first. Both follow the loop above
    // because moving by octaves can make two notes equal.
    notes.erase(std::unique(notes.begin(), notes.end(),
                            [](const ImportedNote& a, const ImportedNote& b) {
                              return a.written == b.written;
                            }),
                notes.end());
    FingeringEntry entry;
    for (std::size_t s = 0; s < notes.size() && s < 5; ++s) {
      const music::WrittenPitch& w = notes[s].written;
      entry.position[s] = 49 - (w.octave * 7 + StepIndex(w.step));
      entry.sign[s] = w.alter > 0 ? "#" : w.alter < 0 ? "b" : "";
      // The kind follows the sign: 1 for none, 2 for a sharp, 3 for a flat.
      entry.kind[s] = w.alter > 0 ? 2 : w.alter < 0 ? 3 : 1;
    }
    return entry;
  }

  void Emit(ImportedSong& song) {
    // The beats must lie in 1 to 16 and the beat type must be one of the denominators. 4/4 gets no
    // statement.
    const bool metreKnown = score_.beats >= 1 && score_.beats <= 16 &&
                            std::find(std::begin(kDenominators), std::end(kDenominators),
                                      score_.beatType) != std::end(kDenominators);
    if (!metreKnown) {
      song.changes.push_back("Takt " + std::to_string(score_.beats) + "/" +
                             std::to_string(score_.beatType) + " nicht darstellbar: 4/4");
    } else if (score_.beats != 4 || score_.beatType != 4) {
      song.statements.push_back("takt " + std::to_string(score_.beats) + "/" +
                                std::to_string(score_.beatType));
    }
    if (score_.fifths != 0 && std::abs(score_.fifths) <= 7)
      song.statements.push_back("vorzeichen " + std::to_string(std::abs(score_.fifths)) +
                                (score_.fifths > 0 ? "#" : "b"));
    if (score_.upbeat > 0 && metreKnown) {
      std::string upbeat;
      // An upbeat of 5/8 in 4/4 time gives "auftakt 1/2+1/8". One shorter than 1/32 splits into
      // nothing and gets no statement.
      for (const Value& v : Split(score_.upbeat, bar_))
        upbeat += (upbeat.empty() ? "" : "+") + Text(v);
      if (!upbeat.empty()) song.statements.push_back("auftakt " + upbeat);
    }
    if (!leading_.empty()) {
      // Number 0 stands for the time before the first fingering.
      std::string rest = "griff 0 pause";
      for (const Value& v : leading_) rest += " " + Text(v);
      song.statements.push_back(rest);
    }
    for (std::size_t k = 0; k < built_.size(); ++k) {
      Built& b = built_[k];
      const int number = static_cast<int>(k) + 1;
      const std::string griff = "griff " + std::to_string(number);
      FingeringEntry entry = EntryOf(b.notes, number);
      entry.durationText = "1/" + std::to_string(b.value.denominator);
      entry.durationKind = 1;
      // The kind is the place of the denominator in kDenominators, counted from 1, so 1/4 gives 3.
      // Dots and triplets do not alter it and go into statements of their own.
      for (int d : kDenominators) {
        if (d == b.value.denominator) break;
        ++entry.durationKind;
      }
      song.fingerings.push_back(entry);
      if (b.value.dotted) song.statements.push_back(griff + " punktiert");
      if (b.value.triplet) song.statements.push_back(griff + " triole");
      if (b.tie) song.statements.push_back(griff + " bindung");
      if (!b.rest.empty()) {
        std::string rest = griff + " pause";
        for (const Value& v : b.rest) rest += " " + Text(v);
        song.statements.push_back(rest);
      }
      std::string strings = griff + " saiten";
      bool anyString = false;
      for (std::size_t s = 0; s < b.notes.size() && s < 5; ++s) {
        int string = b.notes[s].string;
        // Checked after EntryOf, so the key includes any octave shift. 0 means that no string is
        // given; a string that cannot sound the key becomes 0 too, and the others keep their
        // slots.
        if (string != 0 && !StringSounds(tuning_, string, SoundingKey(b.notes[s]))) {
          changes_.Add("Saite passt nicht zur Stimmung: das Programm wählt", number);
          string = 0;
        }
        anyString = anyString || string != 0;
        strings += " " + std::to_string(string);
      }
      if (anyString) song.statements.push_back(strings);
    }
    // Has to stay last, as EntryOf and the string check add changes up to the final fingering.
    changes_.Into(song.changes);
  }

  // Held by reference: score and tuning must outlive the builder.
  const ImportedScore& score_;
  const tab::TuningChoice& tuning_;
  long long bar_ = kTicksPerWhole;
  std::vector<Built> built_;
  std::vector<Value> leading_;
  ChangeLines changes_;
};

}  // namespace

std::string ValueText(long long ticks) {
  const Value* v = ExactValue(ticks);
  // A triplet gives an empty text, because Text would write it like the plain value.
  return v == nullptr || v->triplet ? "" : Text(*v);
}

ImportedSong SongOf(const ImportedScore& score, const tab::TuningChoice& tuning) {
  ImportedSong song = SongBuilder(score, tuning).Build();
  // The reader's changes go before the builder's own, also when Build has failed.
  song.changes.insert(song.changes.begin(), score.changes.begin(), score.changes.end());
  return song;
}

}  // namespace zd::import
