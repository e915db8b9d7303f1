// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing "stimmung.gat".
#include "store/tuning_file.h"

#include <algorithm>

#include "store/data_files.h"
#include "store/record_files.h"

namespace zd::tab {

TuningChoice ReadTuningChoice(const std::string& homeDirectory) {
  RecordFile file = OpenTuningFile(homeDirectory, kTuningFile.base, Access::ReadOnly);
  if (file.Count() != 1 || file.Size() != TuningRecord::kLength) return {};
  const TuningRecord record = TuningRecord::Decode(file.Read(1));
  file.Close();
  const bool known = std::any_of(kTunings.begin(), kTunings.end(),
                                 [&](Tuning t) { return static_cast<int>(t) == record.tuning; });
  if (!known || record.capo < 0 || record.capo > kHighestCapo) return {};
  return {static_cast<Tuning>(record.tuning), record.capo};
}

void WriteTuningChoice(const std::string& homeDirectory, const TuningChoice& choice) {
  // What the record could not read back is stored as none: a capo beyond
  // the 12th fret as no capo, so that the tuning is kept.
  const bool known =
      std::any_of(kTunings.begin(), kTunings.end(), [&](Tuning t) { return t == choice.tuning; });
  const int capo = choice.capo < 0 || choice.capo > kHighestCapo ? 0 : choice.capo;
  const TuningRecord record{static_cast<int>(known ? choice.tuning : Tuning::Standard), capo};
  WriteWholeFile(homeDirectory, DataPath(homeDirectory, kTuningFile.base, kTuningFile.extension),
                 record.Encode(), WholeFile::DataFile);
}

}  // namespace zd::tab
