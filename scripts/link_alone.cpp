// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The empty program each floor's library is linked into on its own (the
// library whole, the floors below it as usual): it only has to link.
int main() {
  return 0;
}
