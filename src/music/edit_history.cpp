// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history: each change found as the stretch between the fingerings
// both songs share at their start and at their end.
#include "music/edit_history.h"

#include <algorithm>

#include "music/song_edits.h"

namespace zd::edit {
namespace {

// A fingering and its additions lie at the same index of two parallel vectors, so both must match
// for the entry to count as unchanged.
bool Same(const Song& a, std::size_t i, const Song& b, std::size_t j) {
  return a.added[i] == b.added[j] && music::SameEntry(a.table[i], b.table[j]);
}

// The additions' own size is included here, which is why Bytes walks only `before` and `after`.
std::size_t EntryBytes(const FingeringEntry& entry) {
  std::size_t bytes = sizeof(FingeringEntry) + sizeof(FingeringAdditions);
  // Texts longer than a string keeps in itself take room of their own.
  for (const std::string& s : entry.sign) bytes += s.capacity() > 15 ? s.capacity() : 0;
  if (entry.durationText.capacity() > 15) bytes += entry.durationText.capacity();
  return bytes;
}

}  // namespace

void History::Record(Song next) {
  const std::size_t n = current_.table.size(), m = next.table.size();
  // Entry 0 is not compared, so a change starts at 1 at the earliest.
  std::size_t head = 1;
  while (head < n && head < m && Same(current_, head, next, head)) ++head;
  std::size_t tail = 0;
  // The tail stops where the head ended, so that no entry is counted in both. With repeated
  // entries, x a a becoming x a a a, the head reaches 3 and the tail stays 0: one entry inserted
  // at 3.
  while (tail < n - head && tail < m - head && Same(current_, n - 1 - tail, next, m - 1 - tail))
    ++tail;
  // Returning here, before anything is dropped, keeps the redo steps when nothing changed.
  if (head == n && head == m && current_.wide == next.wide) return;
  Change change;
  change.at = static_cast<int>(head);
  change.before.assign(current_.table.begin() + head, current_.table.end() - tail);
  change.after.assign(next.table.begin() + head, next.table.end() - tail);
  change.addedBefore.assign(current_.added.begin() + head, current_.added.end() - tail);
  change.addedAfter.assign(next.added.begin() + head, next.added.end() - tail);
  change.wideBefore = current_.wide;
  change.wideAfter = next.wide;
  // Saved at 3 and undone to 1, a new change and one more would bring done_ back to 3 with other
  // content, so the count alone could not tell. This must be tested before done_ moves.
  if (saved_ > done_) savedLost_ = true;
  changes_.resize(done_);
  changes_.push_back(std::move(change));
  ++done_;
  changedAt_ = static_cast<int>(head);
  current_ = std::move(next);
}

// Of the side being replaced only the length matters. It serves both vectors, because Record cut
// them at the same bounds.
void History::Apply(const Change& change, bool forward) {
  const auto& from = forward ? change.before : change.after;
  const auto& to = forward ? change.after : change.before;
  const auto& addedTo = forward ? change.addedAfter : change.addedBefore;
  const auto at = static_cast<std::ptrdiff_t>(change.at);
  const auto width = static_cast<std::ptrdiff_t>(from.size());
  current_.table.erase(current_.table.begin() + at, current_.table.begin() + at + width);
  current_.table.insert(current_.table.begin() + at, to.begin(), to.end());
  current_.added.erase(current_.added.begin() + at, current_.added.begin() + at + width);
  current_.added.insert(current_.added.begin() + at, addedTo.begin(), addedTo.end());
  current_.wide = forward ? change.wideAfter : change.wideBefore;
  changedAt_ = change.at;
}

bool History::Undo() {
  if (!CanUndo()) return false;
  // done_ is one past the last applied change, so Undo steps back before reading it, while Redo
  // reads first and then steps.
  --done_;
  Apply(changes_[done_], false);
  return true;
}

bool History::Redo() {
  if (!CanRedo()) return false;
  Apply(changes_[done_], true);
  ++done_;
  return true;
}

void History::MarkSaved() {
  saved_ = done_;
  savedLost_ = false;
}

std::size_t History::Bytes() const {
  std::size_t bytes = changes_.capacity() * sizeof(Change);
  for (const Change& c : changes_) {
    for (const FingeringEntry& e : c.before) bytes += EntryBytes(e);
    for (const FingeringEntry& e : c.after) bytes += EntryBytes(e);
  }
  return bytes;
}

}  // namespace zd::edit
