// Work that runs beside the user: a bounded queue of fire-and-forget jobs (usage events, run reports) and a
// runner that repeats one job with a pause between runs (the message synchronisation).
//
// A job gets a cancel flag that is set when its owner stops; long waits in a job (network requests) watch
// it. Exceptions leaving a job are dropped. At exit both are stopped with a time limit: a job still running
// then is left to end on its own thread, and nothing of the owner is touched by it afterwards.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "app/core/http.h"

namespace quelvar {

using TBackgroundJob = std::function<void(const TCancelFlag& ACancel)>;

class TBackgroundQueue {
public:
  // AWorkers threads (started with the first job) take jobs from a queue of at most ACapacity waiting ones.
  TBackgroundQueue(std::size_t AWorkers, std::size_t ACapacity);
  // Shutdown with a short limit.
  ~TBackgroundQueue();
  TBackgroundQueue(const TBackgroundQueue&) = delete;
  TBackgroundQueue& operator=(const TBackgroundQueue&) = delete;

  // Queues the job; false (and the job dropped) when the queue is full or shut down.
  bool Post(TBackgroundJob AJob);
  // Waits until no job waits or runs; false when the limit passed first.
  bool WaitIdle(std::chrono::milliseconds ALimit);
  // Takes no more jobs and lets the queued ones run until the limit; then drops what still waits, sets the
  // cancel flag and leaves running jobs to end by themselves. True when every worker ended in time.
  bool Shutdown(std::chrono::milliseconds ALimit);

  // The program's queue of usage events and run reports: two workers, 64 waiting jobs.
  static TBackgroundQueue& Shared();

private:
  struct TState;
  std::shared_ptr<TState> FState;
};

class TJobRunner {
public:
  TJobRunner() = default;
  // Stop with a short limit.
  ~TJobRunner();
  TJobRunner(const TJobRunner&) = delete;
  TJobRunner& operator=(const TJobRunner&) = delete;

  // Runs the job on a thread of its own at once, then again APeriod after each run ended, until Stop.
  // A runner that is already running is stopped first.
  void Start(std::chrono::milliseconds APeriod, TBackgroundJob AJob);
  // Asks the runner to stop (setting the job's cancel flag) and waits up to ALimit for the running job to
  // end. True when it ended in time (or nothing ran); otherwise the job's thread is left to end by itself.
  bool Stop(std::chrono::milliseconds ALimit);
  bool Running() const;

private:
  struct TState;
  std::shared_ptr<TState> FState;
};

}  // namespace quelvar
