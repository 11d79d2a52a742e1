#pragma once
// Clips made from their recipes as the mixer takes them (mixerClip), each once, when it is
// first wanted: ahead on a background thread for the scene that plays them, or on the spot
// for one asked for before anyone began it. A made clip's samples never move, so the mixer's
// voices may point into them for as long as the maker lives.
//
// The background thread runs at the frames' own priority: a thread put below them is the last
// to be given a core when the process ends, and on a loaded machine held a quit up by half a
// second and more after the process had been told to end.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/score.h"
#include "platform/sound/sound_bank.h"

namespace pw {

class ClipMaker {
 public:
  // Who makes the queued clips: a background thread, or whoever calls makeQueuedPart (always
  // so where there are no threads, as in the browser's build).
  enum class Making { inBackground, byCaller };
  explicit ClipMaker(const SoundBank& bank, Making making = Making::inBackground);
  // Stops making, as stop() does, and waits for the background thread to end.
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
  // A part of the queued clips' making on this thread, for the spare time of a frame: the next
  // short clip whole, or some `frames` more of the music's measuring pass (its clip is made
  // once the pass is through, the same clip as one made in one go). False when none waits.
  // Where there are no threads (the browser's build) nothing else makes the queued ones: the
  // front end calls this between frames.
  bool makeQueuedPart(std::size_t frames);
  // For a process about to end: no queued clip is begun, the one being made is given up within
  // a millisecond or so (none made from now on sounds: ready and now give null for it), and the
  // background thread ends on its own, not waited for, so that nothing is left running for the
  // process's end to wait on.
  void stop();

 private:
  enum class State { queued, making, made };
  struct Clip {
    State state = State::queued;
    MixerClip made;
  };
  void work();
  void make(std::unique_lock<std::mutex>& lock, const std::string& name, Clip& clip);
  void measureRest();

  const SoundBank& bank_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // queued, or stopping
  std::condition_variable made_;  // a clip was made
  std::map<std::string, Clip> clips_;
  std::deque<std::string> queue_;
  // The music being measured by makeQueuedPart, under the lock.
  struct Measuring {
    std::string name;
    std::unique_ptr<Score> score;
    std::unique_ptr<ScoreMeasure> measure;
  };
  std::optional<Measuring> measuring_;
  std::atomic<bool> stopping_{false};  // also read, unlocked, by a clip being made
  std::thread worker_;
};

}  // namespace pw
