#pragma once
// The limiter on the mixer's sum: a look-ahead limiter of the standard kind. The sum is held
// back by the look-ahead; the gain each frame needs to stay under the ceiling goes through a
// sliding minimum over two look-aheads (so a reduction holds for one look-ahead after its
// peak has passed), then through a moving average one look-ahead long, which brings the gain
// down gradually and has it reach the peak's need exactly when the peak comes out; the gain
// then comes back up exponentially. Where nothing nears the ceiling, the sum passes through
// unchanged, only delayed.
#include <array>
#include <cstddef>

namespace pw {

class Limiter {
 public:
  static constexpr int kLookaheadFrames = 64;
  static constexpr float kCeiling = 0.8414f;  // -1.5 dBFS: the true peak stays under -1
  static constexpr double kReleaseSeconds = 0.08;

  // What the limiter has done since it began: its deepest reduction, for how many frames it
  // held the sum down by more than 0.1 dB, and samples it had to clip at the ceiling (none,
  // as the gain is down in time).
  struct Report {
    float lowestGain = 1;
    std::size_t reducedFrames = 0;
    std::size_t clippedSamples = 0;
  };

  Limiter();
  // Interleaved stereo in place; both speakers share one gain, so a sound keeps its place.
  void process(float* frames, std::size_t count);
  const Report& report() const { return report_; }
  // Nothing held back in the delay but silence.
  bool drained() const { return silentFrames_ >= kLookaheadFrames; }

 private:
  static constexpr int kHold = 2 * kLookaheadFrames;

  std::array<float, 2 * kLookaheadFrames> delay_{};
  std::size_t head_ = 0;  // in frames, for the delay and the average's window alike
  // The sliding minimum: a queue of frame numbers and needs, each need lower than the last.
  std::array<float, kHold + 1> minNeed_{};
  std::array<std::size_t, kHold + 1> minFrame_{};
  std::size_t minFirst_ = 0, minCount_ = 0;
  std::size_t frame_ = 0;
  // The moving average of the held minimum.
  std::array<float, kLookaheadFrames> held_{};
  double heldSum_ = kLookaheadFrames;
  int heldBelowOne_ = 0;
  double gain_ = 1;  // in double: the release's last steps are finer than a float's
  std::size_t silentFrames_ = kLookaheadFrames;
  Report report_;
};

}  // namespace pw
