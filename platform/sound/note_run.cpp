#include "platform/sound/note_run.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pw {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvRate = 1.0 / kSampleRate;
// A filter pass over this much of a loop's end settles on it before the loop's start.
constexpr std::size_t kFilterSettle = 4096;

// sin(2 pi phase) for a phase in 0..1, to about 0.1 %: well below what a phone speaker can
// tell apart, and several times quicker than std::sin, which dominated start-up.
double sineOfPhase(double phase) {
  const double x = 2 * (phase < 0.5 ? phase : phase - 1);  // a half turn each side of 0
  const double y = 4 * x * (1 - std::abs(x));  // parabola through the sine's zeros and peaks
  return 0.225 * (y * std::abs(y) - y) + y;
}

double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

std::uint32_t mixBits(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// A frequency moved to the nearest that fits whole cycles into the loop.
double wholeCycles(double hz, std::size_t loopFrames) {
  const double seconds = double(loopFrames) * kInvRate;
  const double cycles = std::round(hz * seconds);
  return cycles >= 1 ? cycles / seconds : hz;
}

}  // namespace

template <Wave W>
double NoteRun::Voice::next(double freq, std::uint32_t white) {
  const double dt = std::min(0.5, freq * kInvRate);
  double v = 0;
  if constexpr (W == Wave::sine) {
    v = sineOfPhase(phase);
  } else if constexpr (W == Wave::triangle) {
    v = 1 - 4 * std::abs(phase - 0.5);
  } else if constexpr (W == Wave::saw) {
    v = 2 * phase - 1 - polyBlep(phase, dt);
  } else if constexpr (W == Wave::square) {
    double half = phase + 0.5;
    if (half >= 1) half -= 1;
    v = (phase < 0.5 ? 1 : -1) + polyBlep(phase, dt) - polyBlep(half, dt);
  } else {
    const double w = double(white >> 8) * (2.0 / 16777216.0) - 1;
    if (filterAge++ % 32 == 0) {  // a gliding cutoff changes slowly
      const double cutoff = std::min(freq, 0.45 * kSampleRate);
      const double g = std::tan(kTwoPi / 2 * cutoff * kInvRate), k = std::sqrt(2.0);  // Butterworth
      filterA1 = 1 / (1 + g * (g + k));
      filterA2 = g * filterA1;
      filterA3 = g * filterA2;
      // White noise through it keeps about 1.11 * cutoff of its band: as loud at any cutoff.
      filterGain = 0.5 / std::sqrt(2.2214 * cutoff * kInvRate);
    }
    const double v3 = w - low;
    const double v1 = filterA1 * band + filterA2 * v3;
    const double v2 = low + filterA2 * band + filterA3 * v3;
    band = 2 * v1 - band;
    low = 2 * v2 - low;
    v = v2 * filterGain;
  }
  phase += dt;
  if (phase >= 1) phase -= 1;
  return v;
}

NoteRun::NoteRun(const SoundEvent& e, std::size_t loopFrames)
    : wave_(e.wave),
      start_(std::llround(e.at * kSampleRate)),
      held_(std::max(1LL, std::llround(e.duration * kSampleRate))),
      total_(held_ + std::llround(e.envelope.release * kSampleRate)),
      attack_(std::llround(e.envelope.attack * kSampleRate)),
      decay_(std::llround(e.envelope.decay * kSampleRate)),
      sustain_(e.envelope.sustain),
      invAttack_(attack_ ? 1.0 / double(attack_) : 0),
      invDecay_(decay_ ? 1.0 / double(decay_) : 0),
      invRelease_(1.0 / double(std::max(1LL, std::llround(e.envelope.release * kSampleRate)))),
      releaseFrom_(0),
      f_(e.freq),
      glide_(std::pow(double(e.endFreq) / e.freq, 1.0 / double(held_))),
      vibratoStep_(e.vibratoRate * kInvRate),
      vibratoDepth_(e.vibratoDepth),
      volume_(e.volume),
      seed_(mixBits(e.seed * 2654435761u ^ 0x9e3779b9u)),
      place_(std::size_t(start_)),
      loopFrames_(loopFrames) {
  releaseFrom_ = holding(held_);
  left_ = e.pan > 0 ? 1 - e.pan : 1;
  right_ = e.pan < 0 ? 1 + e.pan : 1;
  const auto n = static_cast<long long>(loopFrames);
  if (n == 0) return;
  start_ %= n;  // a note after a loop's end sounds at its start
  place_ = std::size_t(start_);
  if (total_ < n) return;
  total_ = n;  // all the way round: it would overlap its own start
  if (e.freq == e.endFreq) f_ = wholeCycles(f_, loopFrames);
  if (vibratoStep_ > 0) vibratoStep_ = wholeCycles(e.vibratoRate, loopFrames) * kInvRate;
  if (wave_ == Wave::noise) {  // the filter runs over the loop's end first
    const std::size_t settle = std::min(kFilterSettle, loopFrames);
    const std::size_t from = place_;
    place_ = (place_ + loopFrames - settle) % loopFrames;
    for (std::size_t k = 0; k < settle; ++k) voice_.next<Wave::noise>(f_, white());
    place_ = from;
    voice_.filterAge = 0;
  }
}

std::uint32_t NoteRun::white() {
  const std::uint32_t w = mixBits(seed_ + std::uint32_t(place_) * 0x9e3779b9u);
  if (++place_ == loopFrames_) place_ = 0;
  return w;
}

double NoteRun::holding(long long i) const {
  if (i < attack_) return double(i) * invAttack_;
  i -= attack_;
  if (i < decay_) return 1 - (1 - sustain_) * double(i) * invDecay_;
  return sustain_;
}

double NoteRun::envelope(long long i) const {
  if (i < held_) return holding(i);
  const double r = 1 - double(i - held_) * invRelease_;
  return r <= 0 ? 0 : releaseFrom_ * r * r;
}

template <Wave W>
void NoteRun::run(float* out, int channels, std::size_t count, float gain) {
  const bool vibrato = vibratoDepth_ > 0;
  for (std::size_t k = 0; k < count; ++k, ++i_) {
    double fi = f_;
    if (vibrato) {
      fi *= 1 + vibratoDepth_ * sineOfPhase(vibratoPhase_);
      vibratoPhase_ += vibratoStep_;
      if (vibratoPhase_ >= 1) vibratoPhase_ -= 1;
    }
    if (i_ < held_) f_ *= glide_;
    std::uint32_t w = 0;
    if constexpr (W == Wave::noise) w = white();
    const float s = float(voice_.next<W>(fi, w) * volume_ * envelope(i_)) * gain;
    if (channels == 1) {
      out[k] += s;
    } else {
      out[2 * k] += s * left_;
      out[2 * k + 1] += s * right_;
    }
  }
}

void NoteRun::add(float* out, int channels, std::size_t count, float gain) {
  count = std::min<std::size_t>(count, std::size_t(std::max(0LL, left())));
  switch (wave_) {
    case Wave::sine:
      return run<Wave::sine>(out, channels, count, gain);
    case Wave::square:
      return run<Wave::square>(out, channels, count, gain);
    case Wave::triangle:
      return run<Wave::triangle>(out, channels, count, gain);
    case Wave::saw:
      return run<Wave::saw>(out, channels, count, gain);
    case Wave::noise:
      return run<Wave::noise>(out, channels, count, gain);
  }
}

void NoteRun::skip(long long count) {
  std::array<float, 1024> scratch{};
  while (count > 0 && left() > 0) {
    const auto n = std::size_t(std::min<long long>(count, scratch.size()));
    add(scratch.data(), 1, n);
    count -= (long long)n;
  }
}

}  // namespace pw
