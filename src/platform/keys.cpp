// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Scan codes of a German PC keyboard, for the key words of typed characters
// and of Alt combinations.
#include "platform/keys.h"

#include <cstring>

namespace zd::keys {
namespace {

struct KeyCap {
  uint8_t scan;
  const char* chars;  // CP437 characters this key types (plain, shifted, AltGr)
};

// One row per key, in the order of the keyboard's rows.
constexpr KeyCap kKeyCaps[] = {
    {0x29, "^\xF8"},  {0x02, "1!"},  {0x03, "2\"\xFD"},  {0x04, "3\x15"},
    {0x05, "4$"},     {0x06, "5%"},  {0x07, "6&"},       {0x08, "7/{"},
    {0x09, "8(["},    {0x0A, "9)]"}, {0x0B, "0=}"},      {0x0C, "\xE1?\\"},
    {0x0D, "'`"},     {0x10, "qQ@"}, {0x11, "wW"},       {0x12, "eE"},
    {0x13, "rR"},     {0x14, "tT"},  {0x15, "zZ"},       {0x16, "uU"},
    {0x17, "iI"},     {0x18, "oO"},  {0x19, "pP"},       {0x1A, "\x81\x9A"},
    {0x1B, "+*~"},    {0x1E, "aA"},  {0x1F, "sS"},       {0x20, "dD"},
    {0x21, "fF"},     {0x22, "gG"},  {0x23, "hH"},       {0x24, "jJ"},
    {0x25, "kK"},     {0x26, "lL"},  {0x27, "\x94\x99"}, {0x28, "\x84\x8E"},
    {0x2B, "#'"},     {0x56, "<>|"}, {0x2C, "yY"},       {0x2D, "xX"},
    {0x2E, "cC"},     {0x2F, "vV"},  {0x30, "bB"},       {0x31, "nN"},
    {0x32, "mM\xE6"}, {0x33, ",;"},  {0x34, ".:"},       {0x35, "-_"},
    {0x39, " "},
};

uint8_t ScanOf(uint8_t ch) {
  for (const KeyCap& cap : kKeyCaps) {
    for (const char* p = cap.chars; *p; ++p) {
      if (static_cast<uint8_t>(*p) == ch) return cap.scan;
    }
  }
  return 0;
}

}  // namespace

uint16_t CharKey(uint8_t ch) {
  switch (ch) {
    case 0x0D:
      return kEnter;
    case 0x1B:
      return kEsc;
    case 0x09:
      return kTab;
    case 0x08:
      return kBackspace;
    default:
      break;
  }
  return static_cast<uint16_t>(ScanOf(ch) << 8 | ch);
}

uint16_t FunctionKey(int n, Modifier modifier) {
  if (n < 1 || n > 12) return 0;
  // F1-F10 come in four runs of ten scan codes; F11 and F12 were added
  // later, in pairs after the Alt+digit codes.
  struct Scans {
    uint8_t f1, f11;
  };
  static constexpr Scans kScans[] = {{0x3B, 0x85}, {0x54, 0x87}, {0x5E, 0x89}, {0x68, 0x8B}};
  const Scans& scans = kScans[static_cast<int>(modifier)];
  const int scan = n <= 10 ? scans.f1 + n - 1 : scans.f11 + n - 11;
  return static_cast<uint16_t>(scan << 8);
}

uint16_t AltKey(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<uint8_t>(ch - 'A' + 'a');
  if (ch >= 'a' && ch <= 'z') return static_cast<uint16_t>(ScanOf(ch) << 8);
  // The BIOS gives Alt+1 ... Alt+0 and Alt+ß their own scan codes.
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  if (ch == 0xE1) return 0x8200;
  return 0;
}

uint8_t AltKeyChar(uint16_t key) {
  if (CharCode(key) != 0) return 0;
  const uint8_t scan = ScanCode(key);
  if (scan >= 0x78 && scan <= 0x80) return static_cast<uint8_t>('1' + scan - 0x78);
  if (scan == 0x81) return '0';
  if (scan == 0x82) return 0xE1;
  for (uint8_t ch = 'a'; ch <= 'z'; ++ch) {
    if (ScanOf(ch) == scan) return ch;
  }
  return 0;
}

}  // namespace zd::keys
