// The file names of the three companion modules in the home directory, as
// the menu chains to them and as the set-up links them.
#pragma once

namespace zd {

inline constexpr const char* kGraphicsModule = "kordela3.pbc";
inline constexpr const char* kSoundModule = "kordela4.pbc";
inline constexpr const char* kPrinterModule = "zivuvevu.pbc";

}  // namespace zd
