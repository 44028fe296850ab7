#pragma once
// The application context: identity, the window list and the embedded UI.
// Built once, on the start-up helper thread.

#include <string>
#include <vector>

#include "platform/backend.h"

namespace rvb::assets {
class Catalog;
}

namespace rvb::app {

struct Context {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<platform::WindowConfig> windows;
  const assets::Catalog* assets = nullptr;
};

// The context compiled into this executable.
Context make_default_context();

}  // namespace rvb::app
