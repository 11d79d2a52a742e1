#pragma once
// Tasks run by worker threads from two queues, the urgent ones (what this frame needs) ahead of
// the later ones (what the next scene will). A thread that waits for something helps with the
// queued tasks meanwhile. Stopped, the pool begins no task and its workers end after the one
// in hand, so that a process about to end has nothing left running.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pw {

class WorkerPool {
 public:
  using Task = std::function<void()>;
  // workers: 0 picks one less than the machine's cores (at least one). laterAtOnce: how many
  // workers take later tasks at the same time (0: all), so that what the next scene will
  // need is made beside the frames without every worker holding a piece of it in memory.
  explicit WorkerPool(unsigned workers = 0, unsigned laterAtOnce = 0);
  // Stops, then waits for the workers to end.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the tasks, in their order, at the back of their queue, or at its front: work that
  // comes of a task and is to be done before what was asked for after it.
  void post(std::vector<Task> tasks, bool urgent, bool atFront = false);
  // Queues a task for the workers alone, ahead of the others: work that would only hold up a
  // thread waiting for something (freeing memory).
  void postForWorkers(Task task);
  // Runs queued tasks on this thread until `done` holds, asking again after each task and
  // whenever one calls settle(); returns at once when the pool is stopped, done or not.
  void waitUntil(const std::function<bool()>& done);
  // Wakes the threads in waitUntil: a task calls it when what they wait for may have come.
  void settle();
  // Drops every task not begun and lets the workers end after the task in hand, without
  // waiting for them.
  void stop();

 private:
  void work();
  // `worker`: whether the thread is a worker, which also takes the workers' own tasks.
  bool runOne(std::unique_lock<std::mutex>& lock, bool worker);

  std::mutex mutex_;
  std::condition_variable wake_;     // a task was queued, or the workers are to stop
  std::condition_variable settled_;  // a task finished something, or the pool stopped
  std::deque<Task> forWorkers_, urgent_, later_;
  bool stopping_ = false;
  unsigned laterAtOnce_;
  unsigned laterRunning_ = 0;  // later tasks the workers have in hand
  std::vector<std::thread> workers_;
};

}  // namespace pw
