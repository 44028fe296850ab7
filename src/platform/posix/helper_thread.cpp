/*
 * Runs a job on a POSIX thread with the requested stack size and blocks the caller until it has
 * finished.
 */
#include "platform/helper_thread.h"

#include <pthread.h>

namespace rvb::platform {
namespace {

struct Start {
  const char* name;
  const std::function<void()>* job;
};

void* run(void* arg) {
  auto* start = static_cast<Start*>(arg);
  pthread_setname_np(pthread_self(), start->name);
  (*start->job)();
  return nullptr;
}

}  // namespace

bool run_on_helper_thread(std::size_t stack_size, const char* name, const std::function<void()>& job) {
  // Lives on the caller's stack and only points at the name and job; the join below keeps all
  // three valid while the thread runs.
  Start start{name, &job};
  pthread_attr_t attr;
  pthread_t thread;
  const bool created = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, stack_size) == 0 &&
                       pthread_create(&thread, &attr, run, &start) == 0;
  pthread_attr_destroy(&attr);
  if (created) pthread_join(thread, nullptr);
  return created;
}

}  // namespace rvb::platform
