// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed of the input decoder on what terminals send most: typing, cursor
// keys, mouse motion reports and a long paste.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/input_decoder.h"

namespace {

void Decode(benchmark::State& state, const std::string& bytes) {
  zd::terminal::InputDecoder decoder;
  for (auto _ : state) {
    decoder.Feed(bytes);
    benchmark::DoNotOptimize(decoder.TakeEvents());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void BM_Typing(benchmark::State& state) {
  Decode(state, Repeat("Gr\xc3\xbc\xc3\x9f"
                       "e ",
                       100));
}
void BM_CursorKeys(benchmark::State& state) {
  Decode(state, Repeat("\x1b[A\x1b[B\x1bOP\x1b[21~\x1b[1;5D", 100));
}
void BM_MouseMotion(benchmark::State& state) {
  Decode(state, Repeat("\x1b[<35;40;12M", 100));
}
void BM_Paste(benchmark::State& state) {
  Decode(state, "\x1b[200~" + Repeat("Lied mit Umlauten \xc3\xa4\xc3\xb6\n", 200) + "\x1b[201~");
}

BENCHMARK(BM_Typing);
BENCHMARK(BM_CursorKeys);
BENCHMARK(BM_MouseMotion);
BENCHMARK(BM_Paste);

}  // namespace
