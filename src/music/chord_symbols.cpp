// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chord names read back into notes, and the search for a voicing on the
// neck that a guitarist would take.
#include "music/chord_symbols.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "music/fretboard.h"
#include "music/song_music.h"

namespace zd::chords {
namespace {

constexpr int kNaturals[7] = {0, 2, 4, 5, 7, 9, 11};

// A chord tone: semitones above the root and letters above its letter.
struct Tone {
  int semitones;
  int letters;
};

struct KindSpelling {
  std::string_view suffix;
  std::vector<Tone> tones;
};

// Every suffix the chord names use, and the usual other ways to write them.
const std::vector<KindSpelling>& Kinds() {
  static const std::vector<KindSpelling> kinds = {
      {"", {{0, 0}, {4, 2}, {7, 4}}},
      {"m", {{0, 0}, {3, 2}, {7, 4}}},
      {"7", {{0, 0}, {4, 2}, {7, 4}, {10, 6}}},
      {"maj7", {{0, 0}, {4, 2}, {7, 4}, {11, 6}}},
      {"m7", {{0, 0}, {3, 2}, {7, 4}, {10, 6}}},
      {"dim", {{0, 0}, {3, 2}, {6, 4}}},
      {"aug", {{0, 0}, {4, 2}, {8, 4}}},
      {"+", {{0, 0}, {4, 2}, {8, 4}}},
      {"sus2", {{0, 0}, {2, 1}, {7, 4}}},
      {"sus4", {{0, 0}, {5, 3}, {7, 4}}},
      {"sus", {{0, 0}, {5, 3}, {7, 4}}},
      {"6", {{0, 0}, {4, 2}, {7, 4}, {9, 5}}},
      {"m6", {{0, 0}, {3, 2}, {7, 4}, {9, 5}}},
      {"9", {{0, 0}, {4, 2}, {7, 4}, {10, 6}, {14, 1}}},
      {"add9", {{0, 0}, {4, 2}, {7, 4}, {14, 1}}},
      {"5", {{0, 0}, {7, 4}}},
      {"m7b5", {{0, 0}, {3, 2}, {6, 4}, {10, 6}}},
      {"dim7", {{0, 0}, {3, 2}, {6, 4}, {9, 6}}},
      {"7sus4", {{0, 0}, {5, 3}, {7, 4}, {10, 6}}},
      {"maj9", {{0, 0}, {4, 2}, {7, 4}, {11, 6}, {14, 1}}},
      {"m9", {{0, 0}, {3, 2}, {7, 4}, {10, 6}, {14, 1}}},
      {"6/9", {{0, 0}, {4, 2}, {7, 4}, {9, 5}, {14, 1}}},
      {"7b9", {{0, 0}, {4, 2}, {7, 4}, {10, 6}, {13, 1}}},
      {"m(maj7)", {{0, 0}, {3, 2}, {7, 4}, {11, 6}}},
      {"mmaj7", {{0, 0}, {3, 2}, {7, 4}, {11, 6}}},
  };
  return kinds;
}

struct NoteParse {
  Spelling spelling;
  std::size_t length;
};

// The ways the start of `text` reads as a note name, the longest first.
std::vector<NoteParse> NoteParses(std::string_view text) {
  std::vector<NoteParse> parses;
  if (text.empty()) return parses;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  static constexpr std::string_view kLetters = "CDEFGAH";
  Spelling base;
  if (letter == 'B') {
    base = {6, -1};
  } else if (const std::size_t at = kLetters.find(letter); at != std::string_view::npos) {
    base = {static_cast<int>(at), 0};
  } else {
    return parses;
  }
  const std::string_view rest = text.substr(1);
  auto add = [&](int alter, std::size_t length) {
    parses.push_back({{base.step, alter}, 1 + length});
  };
  if (letter == 'B') {
    if (rest.starts_with("b")) add(-1, 1);  // Bb, as the English name it
  } else {
    if (rest.starts_with("is")) add(1, 2);
    if (rest.starts_with("es")) add(-1, 2);
    if ((letter == 'A' || letter == 'E') && rest.starts_with("s")) add(-1, 1);
    if (rest.starts_with("#")) add(1, 1);
    if (rest.starts_with("b")) add(-1, 1);
  }
  add(base.alter, 0);
  return parses;
}

std::optional<Spelling> WholeNote(std::string_view text) {
  for (const NoteParse& parse : NoteParses(text)) {
    if (parse.length == text.size()) return parse.spelling;
  }
  return std::nullopt;
}

int Mod12(int n) {
  return ((n % 12) + 12) % 12;
}

// A chord tone spelled from the root; a double sign is taken as the
// plain note it sounds.
Spelling SpellTone(const Spelling& root, const Tone& tone) {
  const int step = (root.step + tone.letters) % 7;
  const int pc = Mod12(root.PitchClass() + tone.semitones);
  int alter = Mod12(pc - kNaturals[step]);
  if (alter > 6) alter -= 12;
  if (std::abs(alter) <= 1) return {step, alter};
  static constexpr Spelling kSharps[12] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0},
                                           {3, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}, {6, 0}};
  static constexpr Spelling kFlats[12] = {{0, 0},  {1, -1}, {1, 0},  {2, -1}, {2, 0},  {3, 0},
                                          {4, -1}, {4, 0},  {5, -1}, {5, 0},  {6, -1}, {6, 0}};
  return root.alter < 0 ? kFlats[pc] : kSharps[pc];
}

// The staff note of a sounding key spelled as given.
std::optional<edit::StaffNote> Written(int soundingKey, const Spelling& spelling) {
  const int written = soundingKey + 12;
  const int octave = (written - spelling.alter - kNaturals[spelling.step]) / 12 - 1;
  const int position = music::kBottomPosition - ((octave - 3) * 7 + spelling.step);
  if (position < music::kTopPosition || position > music::kBottomPosition) return std::nullopt;
  return edit::StaffNote{position, spelling.alter > 0 ? "#" : spelling.alter < 0 ? "b" : ""};
}

constexpr int kMute = -1;
constexpr int kReach = 3;  // frets beyond the first finger's
// A string less than five, or left out between played ones, costs more than
// a finger: a full chord sounds better and a damped string inside is hard.
constexpr int kMissingString = 15;
constexpr int kInnerMute = 15;
constexpr int kPerFretAway = 6;

// What a voicing costs a hand, as the fretboard's choice weighs it: each
// finger more than an open string, more the higher; a barre, a string left
// out inside, a string less than five and a missing fifth add to it, and so
// does the way from where the hand was. INT_MAX: not to be played.
int CostOf(const std::array<int, tab::kStrings + 1>& frets, int previousFret) {
  int stopped = 0, lowest = INT_MAX, highest = 0, cost = 0;
  for (int s = 1; s <= tab::kStrings; ++s) {
    const int f = frets[static_cast<std::size_t>(s)];
    if (f <= 0) continue;
    ++stopped;
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
    cost += 10 + f;
  }
  if (stopped == 0) return cost;
  if (highest - lowest > kReach) return INT_MAX;
  if (stopped > 4) {
    int barred = 0, first = 0, last = 0;
    for (int s = 1; s <= tab::kStrings; ++s) {
      if (frets[static_cast<std::size_t>(s)] != lowest) continue;
      ++barred;
      if (first == 0) first = s;
      last = s;
    }
    if (barred < 2 || 1 + stopped - barred > 4) return INT_MAX;
    for (int s = first; s <= last; ++s) {
      if (frets[static_cast<std::size_t>(s)] == 0) return INT_MAX;
    }
    cost += 5 - (barred - 1) * 10;
  }
  // An open chord is taken where it is; a shape up the neck near the hand.
  const bool open = lowest <= 3 && std::find(frets.begin() + 1, frets.end(), 0) != frets.end();
  if (previousFret > 0 && !open) cost += kPerFretAway * std::abs(lowest - previousFret);
  return cost;
}

}  // namespace

int Spelling::PitchClass() const {
  return Mod12(kNaturals[step] + alter);
}

std::optional<ChordSymbol> ParseChord(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  for (const NoteParse& root : NoteParses(text)) {
    const std::string_view rest = text.substr(root.length);
    const KindSpelling* best = nullptr;
    std::optional<Spelling> bass;
    for (const KindSpelling& kind : Kinds()) {
      if (!rest.starts_with(kind.suffix)) continue;
      if (best && best->suffix.size() >= kind.suffix.size()) continue;
      const std::string_view after = rest.substr(kind.suffix.size());
      if (after.empty()) {
        best = &kind;
        bass.reset();
      } else if (after.front() == '/') {
        if (const auto note = WholeNote(after.substr(1))) {
          best = &kind;
          bass = note;
        }
      }
    }
    if (!best) continue;
    ChordSymbol chord;
    chord.root = root.spelling;
    for (const Tone& tone : best->tones) chord.intervals.push_back(tone.semitones);
    // Seventh and ninth chords are mostly played without their fifth.
    auto has = [&](int semitones) {
      return std::any_of(best->tones.begin(), best->tones.end(),
                         [&](const Tone& t) { return t.semitones == semitones; });
    };
    chord.fifthOptional = has(7) && (has(10) || has(11));
    if (bass && bass->PitchClass() != chord.root.PitchClass()) chord.bass = bass;
    return chord;
  }
  return std::nullopt;
}

std::optional<std::vector<Fretted>> Voicing(const ChordSymbol& chord,
                                            const tab::TuningChoice& choice, int previousFret) {
  // The spelling of each pitch class the chord may sound.
  std::optional<Spelling> spelled[12];
  const KindSpelling* kind = nullptr;
  for (const KindSpelling& k : Kinds()) {
    std::vector<int> semis;
    for (const Tone& t : k.tones) semis.push_back(t.semitones);
    if (semis == chord.intervals) {
      kind = &k;
      break;
    }
  }
  if (!kind) return std::nullopt;
  unsigned required = 0;
  for (const Tone& tone : kind->tones) {
    const Spelling s = SpellTone(chord.root, tone);
    spelled[s.PitchClass()] = s;
    if (!(chord.fifthOptional && tone.semitones == 7)) required |= 1u << s.PitchClass();
  }
  const Spelling bass = chord.bass.value_or(chord.root);
  spelled[bass.PitchClass()] = bass;
  const int bassClass = bass.PitchClass();
  const unsigned fifthClass = 1u << Mod12(chord.root.PitchClass() + 7);

  const int highest = tab::HighestFret(choice);
  std::array<int, tab::kStrings + 1> frets{};
  std::array<int, tab::kStrings + 1> best{};
  int bestCost = INT_MAX;
  for (int low = 1; low + kReach <= highest; ++low) {
    // Strings from the lowest (6) up; `sounded` counts the strings played.
    auto visit = [&](auto&& self, int s) -> void {
      if (s == 0) {
        int lowestString = 0, topString = 0, sounded = 0, inner = 0;
        unsigned classes = 0;
        std::vector<int> keys;
        for (int t = tab::kStrings; t >= 1; --t) {
          const int f = frets[static_cast<std::size_t>(t)];
          if (f == kMute) continue;
          if (lowestString == 0) lowestString = t;
          topString = t;
          ++sounded;
          const int key = tab::SoundingKeyAt(choice, t, f);
          if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
          keys.push_back(key);
          classes |= 1u << Mod12(key);
        }
        if (sounded < 2 || sounded > edit::kNotes) return;
        // The bass is the lowest note, which an open string above a
        // stopped one can be.
        if (Mod12(*std::min_element(keys.begin(), keys.end())) != bassClass) return;
        if ((classes & required) != required) return;
        for (int t = topString; t <= lowestString; ++t) {
          if (frets[static_cast<std::size_t>(t)] == kMute) ++inner;
        }
        if (inner > 1) return;
        const int hand = CostOf(frets, previousFret);
        if (hand == INT_MAX) return;
        const int cost = hand + kInnerMute * inner + kMissingString * (edit::kNotes - sounded) +
                         (chord.fifthOptional && !(classes & fifthClass) ? 8 : 0);
        if (cost < bestCost) {
          bestCost = cost;
          best = frets;
        }
        return;
      }
      frets[static_cast<std::size_t>(s)] = kMute;
      self(self, s - 1);
      for (int f = 0; f <= low + kReach; f = f == 0 ? low : f + 1) {
        if (!spelled[Mod12(tab::SoundingKeyAt(choice, s, f))]) continue;
        frets[static_cast<std::size_t>(s)] = f;
        self(self, s - 1);
      }
      frets[static_cast<std::size_t>(s)] = kMute;
    };
    visit(visit, tab::kStrings);
  }
  if (bestCost == INT_MAX) return std::nullopt;
  std::vector<Fretted> voicing;
  for (int s = 1; s <= tab::kStrings; ++s) {
    const int f = best[static_cast<std::size_t>(s)];
    if (f == kMute) continue;
    const int key = tab::SoundingKeyAt(choice, s, f);
    const std::optional<edit::StaffNote> note = Written(key, *spelled[Mod12(key)]);
    if (!note) return std::nullopt;
    voicing.push_back({s, f, *note});
  }
  return voicing;
}

int HandFret(const std::vector<Fretted>& voicing) {
  int lowest = 0;
  for (const Fretted& f : voicing) {
    if (f.fret > 0 && (lowest == 0 || f.fret < lowest)) lowest = f.fret;
  }
  return lowest;
}

}  // namespace zd::chords
