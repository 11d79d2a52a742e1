// The rasteriser's worker pool: urgent work goes ahead of later work, a thread that waits
// helps with it, and once stopped (the game quitting) nothing not begun runs and nobody waits
// for ever.
#include "platform/base/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <string>
#include <vector>

namespace {

// One worker, held in a task of its own until released, so that what else runs, runs on the
// test's thread or not at all.
struct HeldPool {
  pw::WorkerPool pool{1};
  std::binary_semaphore begun{0}, go{0};
  HeldPool() {
    pool.post({[this] {
                begun.release();
                go.acquire();
              }},
              true);
    begun.acquire();
  }
  ~HeldPool() { go.release(); }
};

TEST(WorkerPool, AWaitingThreadRunsTheUrgentFirstAndWhatATaskPutsAtTheFrontBeforeThem) {
  HeldPool held;
  std::string order;
  std::atomic<bool> freed{false};
  held.pool.postForWorkers([&] { freed = true; });  // never the waiting thread's
  held.pool.post({[&] { order += "later "; }}, false);
  held.pool.post({[&] { order += "urgent "; }}, true);
  held.pool.post({[&] { order += "first "; }}, true, true);
  held.pool.waitUntil([&] { return order.size() == std::string("later urgent first ").size(); });
  EXPECT_EQ(order, "first urgent later ");
  EXPECT_FALSE(freed);
}

TEST(WorkerPool, StoppedItBeginsNothingAndNobodyWaitsForIt) {
  std::atomic<int> ran{0};
  {
    HeldPool held;
    held.pool.post({[&] { ++ran; }, [&] { ++ran; }}, false);
    held.pool.stop();
    held.pool.post({[&] { ++ran; }}, true);
    held.pool.waitUntil([] { return false; });  // returns: stopped
    EXPECT_EQ(ran, 0);
  }  // the worker ends after the task in hand
  EXPECT_EQ(ran, 0);
}

// Three workers of which one may take later work: while it holds a later task the others
// are free for urgent ones, and the later tasks run one at a time.
TEST(WorkerPool, OnlyItsShareOfWorkersTakesLaterTasks) {
  pw::WorkerPool pool{3, 1};
  std::atomic<int> inHand{0}, most{0};
  std::counting_semaphore<3> go{0}, finished{0};
  std::binary_semaphore urgentRan{0};
  std::vector<pw::WorkerPool::Task> later;
  for (int i = 0; i < 3; ++i)
    later.push_back([&] {
      most = std::max(most.load(), ++inHand);
      go.acquire();
      --inHand;
      finished.release();
    });
  pool.post(std::move(later), false);
  pool.post({[&] { urgentRan.release(); }}, true);
  // With every worker in a later task nothing would run it: a failure, not a wait for ever.
  EXPECT_TRUE(urgentRan.try_acquire_for(std::chrono::seconds(30)));
  go.release(3);
  for (int i = 0; i < 3; ++i) finished.acquire();
  EXPECT_EQ(most, 1);
}

}  // namespace
