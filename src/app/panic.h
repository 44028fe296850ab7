#pragma once
// Fatal start-up failures: a report on stderr and exit status 101.

#include <string_view>

namespace rvb::app {

inline constexpr int kPanicExitStatus = 101;

[[noreturn]] void panic(std::string_view message);

}  // namespace rvb::app
