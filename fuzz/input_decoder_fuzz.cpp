// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary terminal bytes to the input decoder, whole and split at
// every byte, and checks that both give the same keys, clicks and text, and
// that mouse reports name real cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/input_decoder.h"

namespace {

using zd::terminal::DecodedEvent;
using zd::terminal::InputDecoder;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Pasted text may arrive in pieces of different sizes; join neighbouring
// pieces so that only what was pasted is compared.
std::vector<DecodedEvent> Joined(std::vector<DecodedEvent> events) {
  std::vector<DecodedEvent> out;
  for (DecodedEvent& e : events) {
    if (e.type == DecodedEvent::Type::Paste && !out.empty() &&
        out.back().type == DecodedEvent::Type::Paste) {
      out.back().text += e.text;
    } else {
      out.push_back(std::move(e));
    }
  }
  return out;
}

std::vector<DecodedEvent> Decode(std::string_view bytes, bool split) {
  InputDecoder decoder;
  std::vector<DecodedEvent> events;
  if (split) {
    for (const char c : bytes) decoder.Feed(std::string_view(&c, 1));
  } else {
    decoder.Feed(bytes);
  }
  // Whatever is left unfinished is settled by the silence after it.
  for (int i = 0; i < 4 && decoder.PendingTimeoutMs() >= 0; ++i) decoder.Timeout();
  Check(decoder.PendingTimeoutMs() < 0);
  for (DecodedEvent& e : decoder.TakeEvents()) events.push_back(std::move(e));
  return Joined(std::move(events));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<DecodedEvent> whole = Decode(bytes, false);
  const std::vector<DecodedEvent> split = Decode(bytes, true);
  Check(whole == split);
  for (const DecodedEvent& e : whole) {
    // Pasted text holds CP437 codes: below 0x20 only as the glyphs of
    // characters typed as such (♪ is 0x0D), never a raw control byte, which
    // the decoder drops; so nothing is checked of its bytes here.
    if (e.type == DecodedEvent::Type::MouseDown || e.type == DecodedEvent::Type::MouseUp ||
        e.type == DecodedEvent::Type::MouseMove) {
      Check(e.row >= 1 && e.col >= 1);
    }
  }
  return 0;
}
