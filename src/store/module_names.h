// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file names of the three companion modules in the home directory, as
// the menu chains to them and as the set-up links them, and the names of
// the suite's programs, which lie side by side as built or installed.
#pragma once

namespace zd {

inline constexpr const char* kGraphicsModule = "kordela3.pbc";
inline constexpr const char* kSoundModule = "kordela4.pbc";
inline constexpr const char* kPrinterModule = "zivuvevu.pbc";

inline constexpr const char* kMainProgramName = "ziridavi";
inline constexpr const char* kGraphicsProgramName = "ziridavi-grafik";
inline constexpr const char* kSoundProgramName = "ziridavi-sound";
inline constexpr const char* kPrinterProgramName = "ziridavi-drucker";

// Every program of the suite, by the eight-letter name the data files give
// it (the main program's own, the modules' file stems) and by its name as
// built or installed: the only programs a module ever starts.
struct SuiteProgram {
  const char* stem;
  const char* program;
};
inline constexpr SuiteProgram kSuitePrograms[] = {
    {"ziridavi", kMainProgramName},
    {"kordela3", kGraphicsProgramName},
    {"kordela4", kSoundProgramName},
    {"zivuvevu", kPrinterProgramName},
};

}  // namespace zd
