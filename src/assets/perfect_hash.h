#pragma once
// Hash-and-displace perfect hashing over the embedded file keys. The build-time
// generator (tools/embed) and the run-time lookup share this one function, so
// the table built at build time is read with exactly the same hash.

#include <cstdint>
#include <string_view>

namespace rvb::assets {

inline std::uint64_t perfect_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9E3779B97F4A7C15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  // Final avalanche so nearby seeds give unrelated slots.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace rvb::assets
