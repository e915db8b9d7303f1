// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song file the benchmarks start the programs on: four kinds of
// fingering (a chord with signs, two notes, one note, a five-note chord),
// each with another duration, over and over.
#pragma once

#include <ostream>

namespace zd::bench {

// `count` fingering records of the song file written to `song`.
inline void WriteFingerings(std::ostream& song, int count) {
  const char* records[] = {
      " 11 15 19 0  0 #  b 1/8  2 1 3 0 0 4",
      " 21 16 0  0  0      1/4  1 1 0 0 0 3",
      " 18 0  0  0  0 #    1/2  2 0 0 0 0 2",
      " 8  12 15 17 20     1/16 1 1 1 1 1 5",
  };
  for (int k = 0; k < count; ++k) song << records[k % 4];
}

}  // namespace zd::bench
