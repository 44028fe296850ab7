#pragma once
// A thread with a stack of a chosen size, which std::thread cannot give.

#include <cstddef>
#include <functional>

namespace rvb::platform {

// Runs `job` on a new thread named `name` whose stack is `stack_size` bytes,
// and waits for it to end. False when the thread could not be made; `job`
// has then not run.
bool run_on_helper_thread(std::size_t stack_size, const char* name, const std::function<void()>& job);

}  // namespace rvb::platform
