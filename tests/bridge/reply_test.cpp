// The reply rules of the script channel, against a recording carrier and a
// main loop that runs only when the test drains it.

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/script_reply.h"

namespace {

using rvb::bridge::OnceReply;

// Checks that a OnceReply hands its carrier one answer, on the thread that drains the main loop.
// Each test builds a Fixture, answers or drops the reply, drains the loop and then reads the
// Record. The reply owns the carrier and takes it along when it goes, so deliveries and the
// destruction are noted in a Record that outlives both, under a mutex because worker threads take
// part.
struct Delivery {
  bool ok;
  std::string payload;
  std::thread::id thread;
};

struct Record {
  std::mutex mutex;
  std::vector<Delivery> deliveries;
  std::thread::id destroyed_on;
  bool destroyed = false;
};

class RecordingCarrier : public rvb::bridge::ReplyCarrier {
 public:
  explicit RecordingCarrier(Record& record) : record_(record) {}
  ~RecordingCarrier() override {
    std::lock_guard lock(record_.mutex);
    record_.destroyed = true;
    record_.destroyed_on = std::this_thread::get_id();
  }
  void deliver(bool ok, const std::string& payload) override {
    std::lock_guard lock(record_.mutex);
    record_.deliveries.push_back({ok, payload, std::this_thread::get_id()});
  }

 private:
  Record& record_;
};

class MainLoop {
 public:
  // The returned function captures this, so the MainLoop must outlive every reply that was given
  // it.
  rvb::bridge::PostToMain poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  std::size_t drain() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      // Swapping the queue out lets the tasks run without the mutex held. A task that posts again
      // does not deadlock; its new task waits for the next drain and is not counted in this one.
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    return tasks.size();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// Member order matters: destruction runs in reverse, so a reply still held at the end can post to
// a living loop, and a carrier can still write to the record.
struct Fixture {
  Record record;
  MainLoop loop;
  std::shared_ptr<OnceReply> reply =
      std::make_shared<OnceReply>(std::make_unique<RecordingCarrier>(record), loop.poster());
};

TEST(ScriptReply, AnswersOnTheMainThreadGoStraightThroughAndTheFirstWins) {
  struct Case {
    const char* what;
    std::function<void(OnceReply&)> answer;
    bool ok;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {"value", [](OnceReply& r) { r.resolve_json(R"({"a":[1,2]})"); }, true, R"({"a":[1,2]})"},
      {"error", [](OnceReply& r) { r.reject("Command x not found"); }, false, "Command x not found"},
      {"value then error", [](OnceReply& r) { r.resolve_json("1"); r.reject("late"); }, true, "1"},
      {"error then value", [](OnceReply& r) { r.reject("first"); r.resolve_json("2"); }, false, "first"},
      {"invalid JSON", [](OnceReply& r) { r.resolve_json("{not json"); r.resolve_json("3"); }, false,
       rvb::bridge::kInvalidJsonAnswer},
      {"no answer", [](OnceReply&) {}, false, rvb::bridge::kNoAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    c.answer(*f.reply);
    // Dropping the last owner is what makes the "no answer" case deliver; in the other cases it
    // must not add a second delivery.
    f.reply.reset();
    // Zero tasks shows that answers given on this thread bypass the queue.
    EXPECT_EQ(f.loop.drain(), 0u);
    ASSERT_EQ(f.record.deliveries.size(), 1u);
    EXPECT_EQ(f.record.deliveries[0].ok, c.ok);
    EXPECT_EQ(f.record.deliveries[0].payload, c.payload);
    EXPECT_TRUE(f.record.destroyed);
  }
}

TEST(ScriptReply, AWorkerThreadsAnswerIsDeliveredAndReleasedOnTheMainLoop) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answered on the worker" : "dropped on the worker");
    Fixture f;
    // Moving the reply in leaves the worker as its sole owner, and mutable lets the lambda reset
    // it.
    std::thread worker([reply = std::move(f.reply), answers]() mutable {
      if (answers) reply->resolve_json("\"from worker\"");
      reply.reset();  // the last owner goes away on the worker
    });
    worker.join();
    EXPECT_TRUE(f.record.deliveries.empty()) << "nothing reaches the page off the main loop";
    EXPECT_FALSE(f.record.destroyed);
    // A single task carries both the delivery and the carrier's destruction: nothing else runs
    // before the checks below.
    EXPECT_EQ(f.loop.drain(), 1u);
    ASSERT_EQ(f.record.deliveries.size(), 1u);
    EXPECT_EQ(f.record.deliveries[0].thread, std::this_thread::get_id());
    EXPECT_EQ(f.record.deliveries[0].ok, answers);
    EXPECT_EQ(f.record.deliveries[0].payload, answers ? "\"from worker\"" : rvb::bridge::kNoAnswer);
    EXPECT_TRUE(f.record.destroyed);
    EXPECT_EQ(f.record.destroyed_on, std::this_thread::get_id());
  }
}

TEST(ScriptReply, RacingAnswersFromManyThreadsDeliverExactlyOne) {
  Fixture f;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Each thread holds its own copy of the shared pointer. Odd i resolve, 3 with the JSON text 3;
    // even i reject, 2 with "thread 2".
    threads.emplace_back([reply = f.reply, i] {
      if (i % 2) reply->resolve_json(std::to_string(i));
      else reply->reject("thread " + std::to_string(i));
    });
  }
  for (auto& t : threads) t.join();
  f.reply.reset();
  f.loop.drain();
  // Which of the eight answers wins is left open, so only the count is checked.
  EXPECT_EQ(f.record.deliveries.size(), 1u);
}

}  // namespace
