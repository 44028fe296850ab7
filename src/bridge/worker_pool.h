#pragma once
// Threads for slow host work (vault files, key derivation), and the way their
// answers get back to the main loop, which alone touches the web view.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/capability.h"

namespace rvb::bridge {

// Runs closures on the thread that owns the window and web view.
class MainLoop {
 public:
  virtual ~MainLoop() = default;
  // Safe from any thread.
  virtual void post(std::function<void()> task) = 0;
};

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  // Both finish the work already queued (a queued save still reaches its file),
  // then join; work submitted afterwards never runs.
  ~WorkerPool();
  void stop();
  // Like stop(), but gives up waiting after `grace`: threads still busy then
  // (blocked in a call that ignored its cancellation) are detached and false
  // is returned. The pool must then never be destroyed: they still use it.
  bool stop_for(std::chrono::milliseconds grace);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  unsigned running_ = 0;
  std::condition_variable finished_;
  std::vector<std::thread> threads_;
};

// Runs `job` on the pool and hands its outcome to `reply` on the main loop. An
// exception escaping the job becomes an error answer instead of ending the process.
void run_off_main(WorkerPool& pool, MainLoop& loop, std::string command, std::function<Outcome()> job,
                  Reply reply);

}  // namespace rvb::bridge
