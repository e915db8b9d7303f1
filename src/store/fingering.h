// One fingering as the program holds it: up to five notes and a duration.
#pragma once

#include <array>
#include <string>

namespace zd {

inline constexpr int kFingeringCapacity = 1000;

struct FingeringEntry {
  std::array<int, 5> position{};      // 0 = note not in use, else 1..28
  std::array<std::string, 5> sign{};  // "", " ", "#" or "b"
  std::array<int, 5> kind{};          // 0 never chosen, 1 normal, 2 #, 3 b
  std::string durationText;           // "1/1" ... "1/32", as held
  int durationKind = 0;               // 0 never chosen, 1 = 1/1 ... 6 = 1/32

  bool InUse() const {
    return position[0] + position[1] + position[2] + position[3] + position[4] > 0;
  }
  void Clear() { *this = FingeringEntry{}; }
};

}  // namespace zd
