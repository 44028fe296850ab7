/*
 * Runs queued tasks on a fixed set of threads and carries job results back to the main loop.
 * mutex_ guards the queue, the stop flag and the count of running workers; wake_ signals work or a
 * stop, and finished_ signals that a worker has left.
 */
#include "bridge/worker_pool.h"

#include <exception>
#include <memory>
#include <utility>

namespace rvb::bridge {

WorkerPool::WorkerPool(unsigned threads) {
  if (threads == 0) threads = 1;
  // Counts the threads before the first one starts, since each worker lowers the count when it
  // leaves.
  running_ = threads;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

bool WorkerPool::stop_for(std::chrono::milliseconds grace) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  // The wait releases the mutex, which workers need to take tasks and to lower running_.
  const bool finished = finished_.wait_for(lock, grace, [this] { return running_ == 0; });
  lock.unlock();
  for (auto& t : threads_) {
    if (!t.joinable()) continue;
    if (finished) {
      t.join();
    } else {
      t.detach();
    }
  }
  return finished;
}

void WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) {  // stopping and drained
        --running_;
        finished_.notify_all();
        return;
      }
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the lock, so other workers can take tasks meanwhile and a task may itself call
    // submit().
    task();
  }
}

void run_off_main(WorkerPool& pool, MainLoop& loop, std::string command, std::function<Outcome()> job,
                  Reply reply) {
  pool.submit([&loop, command = std::move(command), job = std::move(job), reply = std::move(reply)]() mutable {
    // Shared so that the closure posted below stays copyable and, though its call is const, can
    // still move the outcome out.
    auto outcome = std::make_shared<Outcome>(Error{"Command " + command + " failed: no answer"});
    try {
      *outcome = job();
    } catch (const std::exception& e) {
      *outcome = Outcome(Error{"Command " + command + " failed: " + e.what()});
    } catch (...) {
      *outcome = Outcome(Error{"Command " + command + " failed"});
    }
    loop.post([outcome, reply = std::move(reply)] { reply(std::move(*outcome)); });
  });
}

}  // namespace rvb::bridge
