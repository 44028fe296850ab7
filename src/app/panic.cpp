#include "app/panic.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rvb::app {

void panic(std::string_view message) {
  std::string line = "ravelbloom panicked: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // Unwinding through the window system's C frames is not possible; end here.
  std::_Exit(kPanicExitStatus);
}

}  // namespace rvb::app
