#pragma once
// One note of a recipe as it sounds, sample by sample from its start, able to stop after any
// sample and go on later: the synthesiser renders a clip whole with it, and a score (score.h)
// a buffer at a time.
#include <cstddef>
#include <cstdint>

#include "platform/sound/synth.h"

namespace pw {

class NoteRun {
 public:
  // loopFrames: the clip's length when it loops (0 otherwise). A note that sounds for the
  // whole of a loop is cut to exactly its length and made to repeat without a seam: its noise
  // repeats with the loop and its filter starts as it ends; a tone's pitch is rounded to
  // whole cycles of the loop.
  NoteRun(const SoundEvent& e, std::size_t loopFrames);

  // Its first frame in the clip, and how many it sounds for.
  long long start() const { return start_; }
  long long frames() const { return total_; }
  long long left() const { return total_ - i_; }

  // Adds the next count samples (at most left()) to out, interleaved over channels (1 or 2),
  // scaled by gain.
  void add(float* out, int channels, std::size_t count, float gain = 1);
  // Goes on by count samples without sounding them.
  void skip(long long count);

 private:
  // The oscillator, advanced a sample at a time.
  struct Voice {
    double phase = 0;
    // Noise goes through a two-pole low-pass (a state-variable filter, steady while its
    // cutoff glides): 12 dB less for every octave above the cutoff.
    double low = 0, band = 0, filterA1 = 1, filterA2 = 0, filterA3 = 0, filterGain = 0.5;
    unsigned filterAge = 0;
    template <Wave W>
    double next(double freq, std::uint32_t white);
  };
  template <Wave W>
  void run(float* out, int channels, std::size_t count, float gain);
  double envelope(long long i) const;
  double holding(long long i) const;
  std::uint32_t white();

  Wave wave_;
  Voice voice_;
  long long start_, held_, total_, i_ = 0;
  // The envelope by sample; reciprocals keep divisions out of the loop.
  long long attack_, decay_;
  double sustain_, invAttack_, invDecay_, invRelease_, releaseFrom_;
  double f_, glide_, vibratoPhase_ = 0, vibratoStep_, vibratoDepth_;
  float volume_, left_ = 1, right_ = 1;
  // Noise is a hash of the line and the place in the clip, so a loop's repeats with it.
  std::uint32_t seed_;
  std::size_t place_, loopFrames_;
};

}  // namespace pw
