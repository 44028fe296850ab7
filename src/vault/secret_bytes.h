#pragma once
// Byte buffers that hold keys, passwords or decrypted vault content. They are
// overwritten with zeros before their memory goes back to the allocator.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<openssl/crypto.h>)
#include <openssl/crypto.h>
#define RVB_HAVE_OPENSSL_CLEANSE 1
#endif

namespace vault {

// OpenSSL's cleanse where the build has OpenSSL; otherwise (the Windows
// credential layer, built without it) a memset through a volatile pointer,
// which the compiler may not drop as a dead store.
inline void secure_zero(void* p, std::size_t n) {
#ifdef RVB_HAVE_OPENSSL_CLEANSE
  OPENSSL_cleanse(p, n);
#else
  static void* (*const volatile zero)(void*, int, std::size_t) = std::memset;
  zero(p, 0, n);
#endif
}

using Bytes = std::vector<std::uint8_t>;

// Allocator that wipes every block it releases, so that even the buffers a
// growing vector leaves behind are cleared.
template <typename T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    secure_zero(p, n * sizeof(T));
    std::allocator<T>{}.deallocate(p, n);
  }
  template <typename U>
  bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

inline SecretBytes secret_copy(std::span<const std::uint8_t> bytes) {
  return SecretBytes(bytes.begin(), bytes.end());
}

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Clears a plain string or vector that held a secret before it is dropped.
inline void wipe(std::string& s) {
  secure_zero(s.data(), s.capacity());
  s.clear();
}
inline void wipe(Bytes& b) {
  secure_zero(b.data(), b.capacity());
  b.clear();
}

}  // namespace vault
