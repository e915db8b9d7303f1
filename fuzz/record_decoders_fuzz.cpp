// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the decoders of the five record layouts and checks
// that whatever they read encodes back to a whole record of the same layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/record_files.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

template <typename Layout>
void RoundTrip(std::string_view bytes) {
  const Layout first = Layout::Decode(bytes);
  const std::string encoded = first.Encode();
  Check(encoded.size() == static_cast<std::size_t>(Layout::kLength));
  // A record that went through the program once stays as it is.
  Check(Layout::Decode(encoded).Encode() == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<zd::SongEntry>(bytes);
  RoundTrip<zd::SpeedRecord>(bytes);
  RoundTrip<zd::ReturnRecord>(bytes);
  RoundTrip<zd::FingeringEntry>(bytes);

  const zd::FingeringEntry f = zd::FingeringEntry::Decode(bytes);
  for (int p : f.position) Check(p >= 0);
  for (int k : f.kind) Check(k >= 0);
  Check(f.durationKind >= 0);
  // Text fields keep their bytes: what the file held comes back unchanged.
  if (size >= 48) {
    Check(zd::SongEntry::Decode(bytes).Encode() == std::string(bytes.substr(0, 48)));
  }
  return 0;
}
