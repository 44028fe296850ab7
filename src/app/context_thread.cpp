/*
 * Runs the context factory on a separate thread and hands the result back through a Job on the
 * caller's stack. Joining before the Job is read keeps the pointer valid and needs no lock; a
 * factory that throws leaves the context empty, which ends the process.
 */
#include "app/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/panic.h"

namespace rvb::app {
namespace {

struct Job {
  const ContextFactory* make_context;
  std::optional<Context> context;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  // Linux allows 15 characters for a thread name; this one has 14.
  pthread_setname_np(pthread_self(), kContextThreadName);
  try {
    job->context = (*job->make_context)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "creating the application context failed: %s\n", e.what());
  } catch (...) {
  }
  return nullptr;
}

}  // namespace

Context build_context_on_helper_thread(const ContextFactory& make_context) {
  Job job{&make_context, std::nullopt};
  pthread_attr_t attr;
  pthread_t thread;
  bool created = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, kContextThreadStack) == 0 &&
                 pthread_create(&thread, &attr, run_job, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!created) panic("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fputs("the generated application context panicked during creation\n", stderr);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, hence the explicit flush before it.
    std::_Exit(kPanicExitStatus);
  }
  return std::move(*job.context);
}

}  // namespace rvb::app
