#include "platform/sound/loudness.h"

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::size_t kHop = kSampleRate / 10;  // windows start every 100 ms
constexpr std::size_t kHopsPerWindow = 4;       // and last 400 ms

double lufs(double meanSquare) {
  return meanSquare > 0 ? std::max(kSilenceLufs, -0.691 + 10 * std::log10(meanSquare))
                        : kSilenceLufs;
}

}  // namespace

// The two stages as analogue prototypes (corner, Q) mapped to the sample rate, so they read
// the same at 44.1 kHz as the reference coefficients do at 48 kHz.
// +4 dB above about 1.7 kHz: how a head lets the highs through.
LoudnessMeter::Biquad LoudnessMeter::headShelf() {
  const double gain = std::pow(10.0, 3.999843853973347 / 20),
               band = std::pow(gain, 0.4996667741545416);
  const double k = std::tan(kPi * 1681.974450955533 / kSampleRate), q = 0.7071752369554196;
  const double a0 = 1 + k / q + k * k;
  return {(gain + band * k / q + k * k) / a0, 2 * (k * k - gain) / a0,
          (gain - band * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Below about 40 Hz nothing counts.
LoudnessMeter::Biquad LoudnessMeter::rumbleCut() {
  const double k = std::tan(kPi * 38.13547087602444 / kSampleRate), q = 0.5003270373238773;
  const double a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

LoudnessMeter::LoudnessMeter(int channels)
    : channels_(channels),
      shelf_(std::size_t(channels), headShelf()),
      cut_(std::size_t(channels), rumbleCut()) {}

void LoudnessMeter::settle(const float* samples, std::size_t frames) {
  const auto ch = std::size_t(channels_);
  for (std::size_t i = 0; i < frames; ++i)
    for (std::size_t c = 0; c < ch; ++c) cut_[c](shelf_[c](samples[i * ch + c]));
}

void LoudnessMeter::add(const float* samples, std::size_t frames) {
  const auto ch = std::size_t(channels_);
  const double speakers = ch == 1 ? 2 : 1;  // a mono clip is heard on both
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t c = 0; c < ch; ++c) {
      const double y = cut_[c](shelf_[c](samples[i * ch + c]));
      hop_ += speakers * y * y;
    }
    if (++inHop_ == kHop) {
      hops_.push_back(hop_);
      hop_ = 0;
      inHop_ = 0;
    }
  }
}

Loudness LoudnessMeter::result(bool loop) const {
  std::vector<double> hops = hops_;
  if (inHop_ > 0) hops.push_back(hop_);
  const std::size_t n = hops.size();
  if (n == 0) return {};
  // A window ends after every hop; a one-shot's last windows run on into the silence after it.
  const std::size_t windows = loop ? n : n + kHopsPerWindow - 1;
  std::vector<double> power(windows);
  for (std::size_t w = 0; w < windows; ++w) {
    double e = 0;
    for (std::size_t k = 0; k < kHopsPerWindow; ++k) {
      const long long h = static_cast<long long>(w) - static_cast<long long>(k);
      if (loop)
        e += hops[static_cast<std::size_t>((h + static_cast<long long>(n)) %
                                           static_cast<long long>(n))];
      else if (h >= 0 && h < static_cast<long long>(n))
        e += hops[static_cast<std::size_t>(h)];
    }
    power[w] = e / double(kHop * kHopsPerWindow);
  }
  Loudness out;
  const auto loudest = std::size_t(std::max_element(power.begin(), power.end()) - power.begin());
  out.momentaryMax = lufs(power[loudest]);
  // The window that ends after hop w begins three hops before it.
  const long long first =
      static_cast<long long>(loudest) - static_cast<long long>(kHopsPerWindow - 1);
  out.loudestFrame =
      kHop * std::size_t(loop ? (first + static_cast<long long>(n)) % static_cast<long long>(n)
                              : std::max(0LL, first));
  // Integrated: the windows that lie wholly in the clip (the first one for a clip shorter than
  // a window) above -70 LUFS, then those within 10 LU of their mean.
  const std::size_t whole = loop ? 0 : std::min(kHopsPerWindow, n) - 1,
                    last = loop ? windows : std::max(n, whole + 1);
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (std::size_t w = whole; w < last; ++w)
      if (lufs(power[w]) > gate) sum += power[w], ++count;
    return count ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (absolute > 0) out.integrated = lufs(gatedMean(lufs(absolute) - 10));
  return out;
}

// A loop's filters first run over its last half second, so they have settled on the clip's
// own tail when the measured pass starts.
Loudness measureLoudness(const Pcm& pcm, bool loop) {
  LoudnessMeter meter(pcm.channels);
  const std::size_t frames = pcm.frames(), ch = std::size_t(pcm.channels);
  if (loop) {
    const std::size_t tail = std::min<std::size_t>(frames, kSampleRate / 2);
    meter.settle(pcm.samples.data() + (frames - tail) * ch, tail);
  }
  meter.add(pcm.samples.data(), frames);
  return meter.result(loop);
}

float truePeak(const Pcm& pcm, float known) {
  const float samplePeak = std::max(pcm.peak(), known);
  if (samplePeak <= 0) return 0;
  // Between two samples the wave rises at most a few dB above them, so only the neighbourhood
  // of loud samples needs the (windowed sinc) interpolation.
  constexpr int kTaps = 8, kPhases = 4;
  double kernel[kPhases][2 * kTaps];
  for (int p = 1; p < kPhases; ++p)
    for (int t = 0; t < 2 * kTaps; ++t) {
      const double x = t - kTaps + 1 - double(p) / kPhases;
      const double window = 0.5 + 0.5 * std::cos(kPi * x / kTaps);
      kernel[p][t] = std::sin(kPi * x) / (kPi * x) * window;
    }
  const auto frames = static_cast<long long>(pcm.frames());
  const int ch = pcm.channels;
  double peak = samplePeak;
  for (int c = 0; c < ch; ++c)
    for (long long i = 0; i < frames; ++i) {
      if (std::abs(pcm.samples[static_cast<std::size_t>(i * ch + c)]) < 0.5f * samplePeak) continue;
      for (long long j = std::max(0LL, i - 1); j <= i; ++j)  // the gaps either side of it
        for (int p = 1; p < kPhases; ++p) {
          double v = 0;
          for (int t = 0; t < 2 * kTaps; ++t) {
            const long long s = j - kTaps + 1 + t;
            if (s >= 0 && s < frames)
              v += kernel[p][t] * pcm.samples[static_cast<std::size_t>(s * ch + c)];
          }
          peak = std::max(peak, std::abs(v));
        }
    }
  return float(peak);
}

double toDb(double linear) {
  return linear > 0 ? 20 * std::log10(linear) : kSilenceLufs;
}

double fromDb(double db) {
  return std::pow(10.0, db / 20);
}

}  // namespace pw
