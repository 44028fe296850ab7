/*
 * Runs the context factory on a helper thread and turns each way it can fail into a process exit,
 * so callers only ever receive a finished context.
 */
#include "app/context_thread.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/panic.h"
#include "platform/helper_thread.h"

namespace rvb::app {
namespace {

std::optional<Context> try_make(const ContextFactory& make_context) {
  try {
    return make_context();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "creating the application context failed: %s\n", e.what());
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

Context build_context_on_helper_thread(const ContextFactory& make_context) {
  std::optional<Context> context;
  const bool ran = platform::run_on_helper_thread(kContextThreadStack, kContextThreadName,
                                                  [&] { context = try_make(make_context); });
  // Checked first because the context is empty in both failures: here the factory never ran, below
  // it ran and threw.
  if (!ran) panic("unable to create thread with 8MiB stack");
  if (!context) {
    std::fputs("the generated application context panicked during creation\n", stderr);
    std::fflush(stderr);
    std::_Exit(kPanicExitStatus);
  }
  return std::move(*context);
}

}  // namespace rvb::app
