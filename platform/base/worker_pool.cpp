#include "platform/base/worker_pool.h"

#include <algorithm>
#include <iterator>

#include "platform/base/thread_c_locale.h"

namespace pw {

WorkerPool::WorkerPool(unsigned workers, unsigned laterAtOnce) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency() - 1);
  laterAtOnce_ = laterAtOnce == 0 ? workers : laterAtOnce;
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  stop();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::post(std::vector<Task> tasks, bool urgent, bool atFront) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    auto& queue = urgent ? urgent_ : later_;
    queue.insert(atFront ? queue.begin() : queue.end(), std::make_move_iterator(tasks.begin()),
                 std::make_move_iterator(tasks.end()));
  }
  wake_.notify_all();
}

void WorkerPool::postForWorkers(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    forWorkers_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::waitUntil(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  while (!stopping_ && !done())
    if (!runOne(lock, false))
      settled_.wait(lock,
                    [&] { return stopping_ || done() || !urgent_.empty() || !later_.empty(); });
}

void WorkerPool::settle() {
  { std::lock_guard settledLock(mutex_); }
  settled_.notify_all();
}

void WorkerPool::stop() {
  std::deque<Task> dropped[3];  // let go of outside the lock
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped[0].swap(forWorkers_);
    dropped[1].swap(urgent_);
    dropped[2].swap(later_);
  }
  wake_.notify_all();
  settled_.notify_all();
}

// Called with the lock held; runs the task, and lets go of what it holds, without it.
bool WorkerPool::runOne(std::unique_lock<std::mutex>& lock, bool worker) {
  auto& queue = worker && !forWorkers_.empty() ? forWorkers_ : !urgent_.empty() ? urgent_ : later_;
  // A thread that waits helps with later tasks beyond the workers' share.
  const bool share = worker && &queue == &later_;
  if (queue.empty() || (share && laterRunning_ >= laterAtOnce_)) return false;
  Task task = std::move(queue.front());
  queue.pop_front();
  laterRunning_ += share;
  lock.unlock();
  task();
  task = nullptr;
  lock.lock();
  if (share) {
    --laterRunning_;
    wake_.notify_one();
  }
  return true;
}

void WorkerPool::work() {
  // Tasks read and write numbers (a picture's sizes written into its SVG, the SVG read back)
  // while the process's locale may be the user's for a moment, as when the video opens.
  const ThreadCLocale numbers;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!runOne(lock, true))
      wake_.wait(lock, [&] {
        return stopping_ || !forWorkers_.empty() || !urgent_.empty() ||
               (!later_.empty() && laterRunning_ < laterAtOnce_);
      });
  }
}

}  // namespace pw
