#pragma once
// Builds the application context on its own helper thread with an 8 MiB stack;
// the caller waits for it. Panics when the thread cannot be created or the
// context cannot be built.

#include "app/application.h"

namespace rvb::app {

inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;
inline constexpr const char* kContextThreadName = "create-context";

Context build_context_on_helper_thread(const ContextFactory& make_context);

}  // namespace rvb::app
