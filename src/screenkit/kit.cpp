// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kit object and its start-up.
#include "screenkit/kit.h"

#include <new>

#include "platform/cp437.h"
#include "screenkit/dialog_state.h"
#include "screenkit/menu_state.h"

namespace zd {

Kit::Kit(Platform& platform)
    : platform_(platform),
      menu_(std::make_unique<MenuState>()),
      dialog_(std::make_unique<DialogState>()) {}

Kit::~Kit() = default;

void Kit::KitInit() {
  // As after a mouse driver reset: pointer hidden and free to roam, no
  // fields registered, no key taken yet.
  fields_.clear();
  lastKey_ = 0;
  NewScreen();
  platform_.input.MouseHide();
  platform_.input.MouseLimit(1, 1, Screen::kRows, Screen::kCols);
}

bool Kit::WindowStackInit() {
  try {
    windows_.reserve(kMaxWindows);
    stackReady_ = true;
  } catch (const std::bad_alloc&) {
    stackReady_ = false;
  }
  if (!stackReady_) {
    ClearScreen(Attr(Fore::White, Back::Red));
    Print(1, 1, "Kein Speicher für die Fensterverwaltung !"_cp, Attr(Fore::White, Back::Red));
  }
  return stackReady_;
}

}  // namespace zd
