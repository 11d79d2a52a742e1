#pragma once
// Clips made from their recipes as the mixer takes them (mixerClip), each once, when it is
// first wanted: ahead on a background thread for the scene that plays them, or on the spot
// for one asked for before anyone began it. A made clip's samples never move, so the mixer's
// voices may point into them for as long as the maker lives.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/sound_bank.h"

namespace pw {

class ClipMaker {
 public:
  // `lowerPriority` runs first on the background thread: the front end's way to put it behind
  // the frames (its threads are its own), or nothing.
  explicit ClipMaker(const SoundBank& bank, std::function<void()> lowerPriority = {});
  // Waits for the clip being made on the background thread; the queued ones are not made.
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  // Queues the clips for the background thread, shortest first, unless made or on their way.
  void makeAhead(const std::vector<std::string>& clips);
  // The clip once made; null before, and for a clip without a recipe or sound.
  const MixerClip* ready(const std::string& clip) const;
  // Whether the clip has been made (a recipe that makes no sound too).
  bool made(const std::string& clip) const;
  // The clip now: made on this thread unless the background thread has begun it, then
  // waited for. Null for a clip without a recipe or sound.
  const MixerClip* now(const std::string& clip);
  // Makes every clip of the bank.
  void makeAll();
  // Makes the next queued clip on this thread; false when none waits. Where there are no
  // threads (the browser's build) nothing else makes the queued ones: the front end calls
  // this between frames.
  bool makeQueued();

 private:
  enum class State { queued, making, made };
  struct Clip {
    State state = State::queued;
    MixerClip made;
  };
  void work();
  void make(std::unique_lock<std::mutex>& lock, const std::string& name, Clip& clip);

  const SoundBank& bank_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // queued, or stopping
  std::condition_variable made_;  // a clip was made
  std::map<std::string, Clip> clips_;
  std::deque<std::string> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace pw
