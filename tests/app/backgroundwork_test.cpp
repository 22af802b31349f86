#include "app/core/backgroundwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

// A wait that ends as soon as what it waits for happens: long enough for any machine, however busy,
// and shorter than the test's own time limit, so a failure still says where it stood.
constexpr auto kLongWait = 5min;

// Holds jobs until opened.
class Gate {
public:
  void Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

TEST(BackgroundQueue, RunsJobsAndDropsTheirFailures) {
  TBackgroundQueue queue(2, 8);
  std::atomic<int> done{0};
  EXPECT_TRUE(queue.Post([](const TCancelFlag&) { throw std::runtime_error("falhou"); }));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(queue.Post([&](const TCancelFlag&) { ++done; }));
  EXPECT_TRUE(queue.WaitIdle(kLongWait));
  EXPECT_EQ(done, 5);
  EXPECT_TRUE(queue.Shutdown(kLongWait));
  EXPECT_FALSE(queue.Post([&](const TCancelFlag&) { ++done; }));
}

TEST(BackgroundQueue, IsBoundedWhileItsWorkersAreBusy) {
  TBackgroundQueue queue(1, 2);
  Gate gate;
  std::atomic<bool> started{false};
  ASSERT_TRUE(queue.Post([&](const TCancelFlag&) {
    started = true;
    gate.Wait();
  }));
  while (!started) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(queue.Post([](const TCancelFlag&) {}));
  EXPECT_TRUE(queue.Post([](const TCancelFlag&) {}));
  EXPECT_FALSE(queue.Post([](const TCancelFlag&) {}));  // two wait: the third is dropped
  gate.Open();
  EXPECT_TRUE(queue.Shutdown(kLongWait));
}

TEST(BackgroundQueue, ShutdownGivesUpOnAStuckJobAfterItsLimitAndCancelsIt) {
  auto queue = std::make_unique<TBackgroundQueue>(1, 4);
  std::atomic<bool> sawCancel{false};
  std::atomic<bool> ran{false};
  auto release = std::make_shared<Gate>();
  ASSERT_TRUE(queue->Post([&sawCancel, release](const TCancelFlag& cancel) {
    while (!cancel) std::this_thread::sleep_for(1ms);
    sawCancel = true;
    release->Wait();
  }));
  ASSERT_TRUE(queue->Post([&ran](const TCancelFlag&) { ran = true; }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue->Shutdown(100ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  while (!sawCancel) std::this_thread::sleep_for(1ms);
  queue.reset();  // the queue object goes while its worker still runs
  release->Open();
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(ran);  // the waiting job was dropped
}

TEST(JobRunner, RunsAtOnceThenAPeriodAfterEachRunEnded) {
  // The period is long beside what starting a thread takes, so that "at once" and "after a period" stay
  // apart on the busiest machine.
  constexpr auto kPeriod = 3s;
  constexpr auto kRun = 50ms;
  TJobRunner runner;
  std::mutex mutex;
  std::condition_variable started;
  std::vector<std::chrono::steady_clock::time_point> starts;
  const auto begin = std::chrono::steady_clock::now();
  runner.Start(kPeriod, [&](const TCancelFlag&) {
    {
      std::lock_guard lock(mutex);
      starts.push_back(std::chrono::steady_clock::now());
      started.notify_all();
    }
    std::this_thread::sleep_for(kRun);
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(started.wait_for(lock, kLongWait, [&] { return starts.size() >= 2; }));
  }
  EXPECT_TRUE(runner.Stop(kLongWait));
  std::lock_guard lock(mutex);
  EXPECT_LT(starts[0] - begin, kPeriod / 2);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], kRun + kPeriod);
}

TEST(JobRunner, StopCancelsTheRunningJobAndWaitsForIt) {
  TJobRunner runner;
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  runner.Start(1h, [&](const TCancelFlag& cancel) {
    started = true;
    while (!cancel) std::this_thread::sleep_for(1ms);
    finished = true;
  });
  while (!started) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(runner.Running());
  EXPECT_TRUE(runner.Stop(kLongWait));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(runner.Running());
}

TEST(JobRunner, StopReturnsAtItsLimitWhenTheJobIgnoresTheCancel) {
  auto release = std::make_shared<Gate>();
  {
    TJobRunner runner;
    std::atomic<bool> started{false};
    runner.Start(1h, [&started, release](const TCancelFlag&) {
      started = true;
      release->Wait();
    });
    while (!started) std::this_thread::sleep_for(1ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(runner.Stop(100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  }
  release->Open();
  std::this_thread::sleep_for(20ms);
}

}  // namespace
}  // namespace quelvar
