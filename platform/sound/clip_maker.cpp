/*
 * Makes each clip once and shares it between threads through clips_, guarded by mutex_. An entry
 * goes from queued to making to made and is never removed, so references and pointers to it hold
 * while the lock is let go. The worker or makeQueuedPart takes names from queue_, while now takes
 * its clip out of turn or waits on made_ for whoever has begun it.
 */
#include "platform/sound/clip_maker.h"

#include <algorithm>
#include <utility>

#include "platform/sound/played_sounds.h"

namespace pw {

ClipMaker::ClipMaker(const SoundBank& bank, Making making) : bank_(bank) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // Started in the constructor's body, when every member that work uses has been built.
  if (making == Making::inBackground) worker_ = std::thread([this] { work(); });
#else
  (void)making;
#endif
}

ClipMaker::~ClipMaker() {
  stop();
  if (worker_.joinable()) worker_.join();
}

void ClipMaker::stop() {
  {
    // The flag is atomic, yet it is set under the lock: otherwise the worker could find it unset,
    // miss the notify and then sleep on.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void ClipMaker::makeAhead(const std::vector<std::string>& clips) {
  std::vector<std::string> fresh;
  {
    std::lock_guard lock(mutex_);
    // try_emplace succeeds only for a name not seen before, which keeps repeated names and
    // repeated calls from queueing a clip twice.
    for (const std::string& name : clips)
      if (bank_.has(name) && clips_.try_emplace(name).second) fresh.push_back(name);
    // A tap's sound is ready long before the minute of music.
    std::stable_sort(fresh.begin(), fresh.end(), [&](const std::string& a, const std::string& b) {
      return bank_.length(a) < bank_.length(b);
    });
    queue_.insert(queue_.end(), fresh.begin(), fresh.end());
  }
  if (!fresh.empty()) wake_.notify_all();
}

const MixerClip* ClipMaker::ready(const std::string& clip) const {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second.state != State::made || it->second.made.empty())
    return nullptr;
  return &it->second.made;
}

bool ClipMaker::made(const std::string& clip) const {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(clip);
  return it != clips_.end() && it->second.state == State::made;
}

const MixerClip* ClipMaker::now(const std::string& clip) {
  if (!bank_.has(clip)) return nullptr;
  std::unique_lock lock(mutex_);
  // A name not seen before gets a fresh entry here, in state queued though it is not in queue_;
  // the erase below then finds nothing.
  Clip& c = clips_[clip];
  if (c.state == State::queued) {
    std::erase(queue_, clip);
    make(lock, clip, c);
  } else if (measuring_ && measuring_->name == clip) {
    measureRest();  // wanted before its slices were through
  }
  made_.wait(lock, [&] { return c.state == State::made; });
  return c.made.empty() ? nullptr : &c.made;
}

void ClipMaker::makeAll() {
  for (const std::string& name : bank_.names()) now(name);
}

bool ClipMaker::makeQueuedPart(std::size_t frames) {
  std::unique_lock lock(mutex_);
  if (measuring_) {
    if (stopping_ || measuring_->measure->step(frames)) measureRest();
    return true;
  }
  if (queue_.empty()) return false;
  const std::string name = std::move(queue_.front());
  queue_.pop_front();
  Clip& clip = clips_[name];
  const Recipe& recipe = *bank_.recipe(name);
  if (!recipe.streamed()) {
    make(lock, name, clip);
    return true;
  }
  clip.state = State::making;
  // The score is on the heap so that its address, from which the measure is built, stays the same
  // when measuring_ is moved.
  auto score = std::make_unique<Score>(recipe, Score::Unmeasured{});
  auto measure = std::make_unique<ScoreMeasure>(*score, recipe);
  measuring_ = Measuring{name, std::move(score), std::move(measure)};
  return true;
}

// Called with the lock held: the music being measured in parts, measured through and made.
void ClipMaker::measureRest() {
  Measuring m = std::move(*measuring_);
  measuring_.reset();
  // After a step that returned true this asks once more, so a finished measure has to answer true
  // again.
  while (!stopping_ && !m.measure->step(kSampleRate)) {
  }
  Clip& clip = clips_[m.name];
  if (!stopping_) clip.made.score = std::move(m.score);  // given up otherwise, as make does
  clip.state = State::made;
  made_.notify_all();
}

// Called with the lock held; makes the clip without it.
void ClipMaker::make(std::unique_lock<std::mutex>& lock, const std::string& name, Clip& clip) {
  // Set before the lock is let go, so that another thread calling now waits for this clip and does
  // not make it a second time.
  clip.state = State::making;
  lock.unlock();
  MixerClip made = mixerClip(*bank_.recipe(name), &stopping_);
  lock.lock();
  if (stopping_) made = {};  // perhaps given up half-way
  clip.made = std::move(made);
  // Marked made even when given up, or a thread waiting in now would never wake.
  clip.state = State::made;
  made_.notify_all();
}

void ClipMaker::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::string name = std::move(queue_.front());
    queue_.pop_front();
    make(lock, name, clips_[name]);
  }
}

}  // namespace pw
