// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The score inside a compressed MusicXML file (.mxl): a zip archive whose
// META-INF/container.xml names the score's file.
#pragma once

#include <string>
#include <string_view>

namespace zd::import {

struct Unpacked {
  bool ok = false;
  std::string document;
  std::string error;
};

// The score's bytes, at most `largest` of them unpacked (a file that claims
// or unpacks to more is refused without unpacking the rest).
Unpacked UnpackMxl(std::string_view archive, std::size_t largest);

}  // namespace zd::import
