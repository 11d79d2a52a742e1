#pragma once
// The music, made as it plays: a looping recipe kept as its notes, and sounded a buffer at a
// time by whoever plays it, so that its memory does not grow with its length. What it plays
// is the clip the synthesiser would render whole, sample for sample.
#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/sound/loudness.h"
#include "platform/sound/note_run.h"
#include "platform/sound/synth.h"

namespace pw {

class Score {
 public:
  // Measures the loop in one pass through it, for the gain that makes it as loud as its kind
  // asks (as render does for a clip made whole). Once `giveUp` is set the pass stops where it
  // is (a few thousand frames on) and the score is not to be played.
  explicit Score(const Recipe& recipe, const std::atomic<bool>* giveUp = nullptr);
  // Its notes placed, not measured yet: a ScoreMeasure measures it (its gain is 1 till then).
  struct Unmeasured {};
  Score(const Recipe& recipe, Unmeasured);

  std::size_t frames() const { return frames_; }
  float gain() const { return gain_; }
  // Where its loudest 400 ms begin, in frames from its start.
  std::size_t loudestFrame() const { return loudestFrame_; }

 private:
  friend class ScorePlayer;
  friend class ScoreMeasure;
  std::vector<SoundEvent> events_;        // by the frame they start on
  std::vector<long long> starts_, ends_;  // ends may lie past the loop's end
  std::size_t frames_ = 0;
  int channels_ = 1;
  float gain_ = 1;
  std::size_t loudestFrame_ = 0;
  std::size_t mostAtOnce_ = 0;  // notes sounding together, at most
};

// One way through a score. Sounding it takes no memory of its own: it may run on the sound
// device's thread. The score must outlive it.
class ScorePlayer {
 public:
  // From the start, as the music begins: nothing rings on from before, and nothing is made
  // ahead, so it may start under the device's lock.
  explicit ScorePlayer(const Score& score) : ScorePlayer(score, 0, false) {}
  // From any frame, as if it had always been playing: the notes sounding there, the tails of
  // the pass before among them, join in where they are.
  ScorePlayer(const Score& score, std::size_t from) : ScorePlayer(score, from, true) {}
  // The next frames, interleaved stereo, at the score's gain.
  void next(float* out, std::size_t frames);

 private:
  static constexpr std::size_t kChunk = 1024;
  ScorePlayer(const Score& score, std::size_t from, bool ringing);
  void begin(std::size_t event, long long skip);

  const Score& score_;
  std::vector<NoteRun> notes_;
  std::vector<float> mono_;  // a mono score's chunk before it goes to both speakers
  std::size_t at_ = 0, nextEvent_ = 0;
};

// The pass that measures a score, taken a few blocks at a time where nothing else may take it
// (the browser's build, between frames). Whichever way it is stepped it runs through the same
// blocks in the same order as the one pass, so the gain and the loudest frame come out the same.
// The score must outlive it and stay where it is.
class ScoreMeasure {
 public:
  ScoreMeasure(Score& score, const Recipe& recipe);
  // Measures about `frames` more (whole blocks, at least one); true once the score's gain is
  // set, and from then on.
  bool step(std::size_t frames);

 private:
  void finish();

  Score& score_;
  double target_;  // loudness its kind asks for, LUFS
  float peakDb_;
  ScorePlayer player_;
  LoudnessMeter meter_{2};
  Pcm block_;  // the block before's end, then the fresh frames
  std::size_t settle_, settled_ = 0, measured_ = 0;
  float peak_ = 0;
  bool done_ = false;
};

}  // namespace pw
