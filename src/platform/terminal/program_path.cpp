// The running executable's folder, read from the link the kernel keeps.
#include "platform/terminal/program_path.h"

#include <unistd.h>

#include <vector>

namespace zd::terminal {

std::string ProgramDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      const std::string self(buffer.data(), static_cast<std::size_t>(n));
      const std::size_t slash = self.rfind('/');
      return slash == std::string::npos ? std::string() : self.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zd::terminal
