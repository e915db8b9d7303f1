// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading an exported MusicXML file back in the tests: plain text searches,
// enough for the flat files the graphics module writes.
#pragma once

#include <string>
#include <vector>

namespace zd::testing {

// The text of the first <name>...</name> in a piece of XML, "" for none.
inline std::string Element(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name + ">";
  const std::size_t from = xml.find(open);
  if (from == std::string::npos) return "";
  const std::size_t start = from + open.size();
  return xml.substr(start, xml.find("</" + name + ">", start) - start);
}

// The pieces between `open` and `close`, in order.
inline std::vector<std::string> Pieces(const std::string& xml, const std::string& open,
                                       const std::string& close) {
  std::vector<std::string> pieces;
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    const std::size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    pieces.push_back(xml.substr(at + open.size(), end - at - open.size()));
    at = end + close.size();
  }
  return pieces;
}

}  // namespace zd::testing
