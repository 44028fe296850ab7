// ProcessPrng (Windows 10 and later) where bcryptprimitives.dll has it, else
// BCryptGenRandom with the system's preferred generator. Looked up at run time
// so that one executable runs on both.

#include <windows.h>
#include <bcrypt.h>

#include "platform/system_random.h"

namespace rvb::platform {
namespace {

using ProcessPrngFn = BOOL(WINAPI*)(PBYTE, SIZE_T);

ProcessPrngFn process_prng() {
  static const ProcessPrngFn fn = [] {
    HMODULE module = LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return ProcessPrngFn{nullptr};
    return reinterpret_cast<ProcessPrngFn>(reinterpret_cast<void*>(GetProcAddress(module, "ProcessPrng")));
  }();
  return fn;
}

}  // namespace

std::string_view system_random_source() { return process_prng() ? "ProcessPrng" : "BCryptGenRandom"; }

Result<void> fill_system_random(std::span<std::uint8_t> out) {
  if (out.empty()) return {};
  if (ProcessPrngFn prng = process_prng()) {
    if (prng(out.data(), out.size())) return {};
    return fail("the system random source failed");
  }
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(out.size() - filled, 1u << 30));
    const NTSTATUS status = BCryptGenRandom(nullptr, out.data() + filled, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) return fail("the system random source failed");
    filled += chunk;
  }
  return {};
}

}  // namespace rvb::platform
