#pragma once
// The operating system's secure random source.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/result.h"

namespace rvb::platform {

// Fills `out` entirely, or fails.
Result<void> fill_system_random(std::span<std::uint8_t> out);

// Which source fill_system_random uses on this system (for diagnostics and
// tests): "getrandom", "ProcessPrng" or "BCryptGenRandom".
std::string_view system_random_source();

}  // namespace rvb::platform
