// Feeds arbitrary message bodies through the request channel as the page would
// post them: envelope parsing, sender and capability checks, argument schemas and
// the synchronous handlers. Every input must be answered exactly once, and
// nothing may crash. The vault is left unregistered so no file is touched.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/capability_table.h"
#include "bridge/dispatcher.h"
#include "bridge/request.h"

namespace {

rvb::bridge::Dispatcher& dispatcher() {
  static rvb::bridge::Dispatcher instance = [] {
    rvb::bridge::HostPorts ports;
    ports.version = "4.0.0";
    ports.app_data_dir = [] { return std::string("/home/user/.local/share/example.ravelbloom.desktop"); };
    ports.open_uri = [](std::string_view) -> rvb::Result<void> { return {}; };  // never launches anything
    ports.vault = [] { return std::shared_ptr<vault::VaultService>(); };
    ports.host_command = [](std::string_view, const nlohmann::json&) { return std::optional<rvb::bridge::Outcome>(); };
    return rvb::bridge::Dispatcher(rvb::bridge::make_capability(std::move(ports)));
  }();
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto request = rvb::bridge::parse_request(text);
  if (!request) return 0;
  // The length picks the sender now and then, so refusals of foreign frames are exercised too.
  const rvb::bridge::Sender sender{size % 8 == 7 ? "https://example.com/" : "ravelbloom-ui://app/index.html",
                                   size % 8 != 6};
  int answers = 0;
  dispatcher().dispatch(sender, request.value().operation, std::move(request.value().args),
                        [&answers](rvb::bridge::Outcome) { ++answers; });
  if (answers != 1) std::abort();
  return 0;
}
