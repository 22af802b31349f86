/*
 * Runs fire-and-forget jobs on a pool of worker threads and repeats one job on a thread of its
 * own, each owner sharing a state object with its threads through shared_ptr. Queue workers take
 * jobs from a deque under one mutex, sleep on wake and report on changed; Shutdown closes the
 * queue, waits for the workers to end, then joins them, or past the limit drops what waits, sets
 * the cancel flag and detaches them. A runner alternates job and pause until Stop sets its flag,
 * and is then joined or detached the same way. Since each thread holds its own reference to the
 * state, a detached thread keeps that state alive after its owner is gone.
 */
#include "app/core/backgroundwork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quelvar {
namespace {

// Every exception, of any type, is swallowed here, so a failing job ends neither a worker's loop
// nor the runner's.
void RunDroppingFailures(const TBackgroundJob& job, const TCancelFlag& cancel) {
  try {
    job(cancel);
  } catch (...) {
    // Background work never disturbs the user.
  }
}

}  // namespace

// ---- queue ------------------------------------------------------------------------------------------------

// Shared with the workers, so a worker left running after Shutdown keeps it alive.
struct TBackgroundQueue::TState {
  std::mutex mutex;
  std::condition_variable wake;      // workers: a job or the end
  std::condition_variable changed;   // waiters: a job finished or a worker ended
  std::deque<TBackgroundJob> jobs;
  std::vector<std::thread> threads;
  std::size_t workers = 0;
  std::size_t capacity = 0;
  // Jobs taken from the deque and not yet finished; WaitIdle needs it because a job leaves the
  // deque before it runs.
  std::size_t running = 0;
  // Workers started and not yet out of Work; Shutdown waits for this to reach zero.
  std::size_t alive = 0;
  bool closed = false;
  TCancelFlag cancel{false};

  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      // After closing, workers keep taking jobs until the deque is empty, so Shutdown lets queued
      // jobs run within its limit.
      wake.wait(lock, [&] { return !jobs.empty() || closed; });
      if (jobs.empty()) break;
      TBackgroundJob job = std::move(jobs.front());
      jobs.pop_front();
      // Popping and counting under one lock leaves no moment where a job is neither queued nor
      // running, which WaitIdle would take for idle.
      ++running;
      lock.unlock();
      RunDroppingFailures(job, cancel);
      // Destroys the job's captures before the lock is taken again, so their destructors do not
      // run under the mutex.
      job = nullptr;
      lock.lock();
      --running;
      changed.notify_all();
    }
    --alive;
    changed.notify_all();
  }
};

TBackgroundQueue::TBackgroundQueue(std::size_t AWorkers, std::size_t ACapacity) : FState(std::make_shared<TState>()) {
  FState->workers = AWorkers == 0 ? 1 : AWorkers;
  FState->capacity = ACapacity;
}

TBackgroundQueue::~TBackgroundQueue() { Shutdown(std::chrono::milliseconds(500)); }

bool TBackgroundQueue::Post(TBackgroundJob AJob) {
  std::lock_guard lock(FState->mutex);
  // Capacity counts waiting jobs only: with the shared queue's two workers busy and 64 jobs
  // waiting, the next Post is refused; a capacity of zero refuses every job.
  if (FState->closed || FState->jobs.size() >= FState->capacity) return false;
  // Workers start with the first accepted job, so a queue never posted to has no threads and
  // Shutdown returns true at once.
  if (FState->threads.empty()) {
    for (std::size_t i = 0; i < FState->workers; ++i) {
      FState->threads.emplace_back([state = FState] { state->Work(); });
      ++FState->alive;
    }
  }
  FState->jobs.push_back(std::move(AJob));
  FState->wake.notify_one();
  return true;
}

bool TBackgroundQueue::WaitIdle(std::chrono::milliseconds ALimit) {
  std::unique_lock lock(FState->mutex);
  return FState->changed.wait_for(lock, ALimit, [&] { return FState->jobs.empty() && FState->running == 0; });
}

bool TBackgroundQueue::Shutdown(std::chrono::milliseconds ALimit) {
  std::vector<std::thread> threads;
  bool inTime;
  {
    std::unique_lock lock(FState->mutex);
    FState->closed = true;
    FState->wake.notify_all();
    // The wait releases the mutex, so workers go on finishing jobs meanwhile.
    inTime = FState->changed.wait_for(lock, ALimit, [&] { return FState->alive == 0; });
    if (!inTime) {
      // With the deque cleared, each worker leaves after its current job.
      FState->jobs.clear();
      FState->cancel = true;
    }
    threads.swap(FState->threads);
  }
  // Joining waits until the lock is released, because a worker still holds the mutex as it leaves
  // Work after lowering alive.
  for (auto& t : threads) {
    if (inTime) {
      t.join();
    } else {
      // The detached worker's lambda holds its own shared_ptr, so the mutex and cancel flag it
      // uses stay valid.
      t.detach();
    }
  }
  return inTime;
}

TBackgroundQueue& TBackgroundQueue::Shared() {
  // Never destroyed: the program shuts it down before it ends, and a detached worker may still hold it.
  static TBackgroundQueue* queue = new TBackgroundQueue(2, 64);
  return *queue;
}

// ---- runner -----------------------------------------------------------------------------------------------

struct TJobRunner::TState {
  std::mutex mutex;
  std::condition_variable changed;
  TCancelFlag stop{false};
  bool finished = false;
  std::thread thread;

  void Run(std::chrono::milliseconds period, const TBackgroundJob& job) {
    std::unique_lock lock(mutex);
    while (!stop) {
      lock.unlock();
      RunDroppingFailures(job, stop);
      lock.lock();
      // The next run starts APeriod after the previous one ended: with 3600 s and a 5 s run, runs
      // start 3605 s apart; the predicate cuts the pause short on Stop.
      changed.wait_for(lock, period, [&] { return stop.load(); });
    }
    finished = true;
    changed.notify_all();
  }
};

TJobRunner::~TJobRunner() { Stop(std::chrono::milliseconds(500)); }

void TJobRunner::Start(std::chrono::milliseconds APeriod, TBackgroundJob AJob) {
  Stop(std::chrono::milliseconds(500));
  auto state = std::make_shared<TState>();
  state->thread = std::thread([state, APeriod, job = std::move(AJob)] { state->Run(APeriod, job); });
  FState = std::move(state);
}

bool TJobRunner::Stop(std::chrono::milliseconds ALimit) {
  if (!FState) return true;
  // Moving the state out makes Running false at once and lets Start install a new state while an
  // old thread ends on its own.
  std::shared_ptr<TState> state = std::move(FState);
  bool inTime;
  {
    std::unique_lock lock(state->mutex);
    // Setting the flag under the mutex keeps the runner from testing it and then starting to wait
    // after this notify.
    state->stop = true;
    state->changed.notify_all();
    inTime = state->changed.wait_for(lock, ALimit, [&] { return state->finished; });
  }
  if (inTime) {
    state->thread.join();
  } else {
    state->thread.detach();
  }
  return inTime;
}

bool TJobRunner::Running() const { return FState != nullptr; }

}  // namespace quelvar
