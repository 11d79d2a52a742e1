#pragma once
// The game's own synthesiser: a sound is a short text recipe (scenes/sounds/README.md)
// of tones, sweeps and noise, rendered to PCM at 44100 Hz. No sound device is needed, so
// headless runs can read clip lengths and tests can look at the samples.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

constexpr int kSampleRate = 44100;

enum class Wave { sine, square, triangle, saw, noise };

struct Envelope {
  double attack = 0.005;  // seconds
  double decay = 0.05;    // seconds
  float sustain = 0.8f;   // level, 0..1
  double release = 0.05;  // seconds, after the note's duration
};

// One sounding note: the oscillator glides exponentially from freq to endFreq over the
// duration (for noise the two are the low-pass cutoff).
struct SoundEvent {
  Wave wave = Wave::sine;
  double at = 0;
  double duration = 0.1;
  float freq = 440;
  float endFreq = 440;
  float volume = 0.5f;
  Envelope envelope;
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // fraction of the frequency
  float pan = 0;           // -1 left .. 1 right, stereo clips only
  std::uint32_t seed = 1;  // noise: the recipe line, so every line hisses differently
  double end() const { return at + duration + envelope.release; }
};

// What a clip is for decides how loud it is made: rewards and effects stand out, sounds that
// run on under the play sit lower, the music lower still.
enum class ClipKind { effect, reward, steady, music };

// The loudest 400 ms of a clip of that kind, as the mixer plays it.
double loudnessTarget(ClipKind kind);

struct Recipe {
  std::string name;
  std::vector<SoundEvent> events;
  double length = 0;  // 0: until the last event has died away
  bool loop = false;  // tails wrap to the start, so the clip repeats without a seam
  bool stereo = false;
  ClipKind kind = ClipKind::effect;
  float peakDb = -3;  // ceiling for the true peak, dBFS
  double duration() const;
  // The music is never held whole: it is made as it plays (score.h).
  bool streamed() const { return loop && kind == ClipKind::music; }
};

// "file.txt:LINE: what is wrong".
class RecipeError : public std::runtime_error {
 public:
  RecipeError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + (line ? ":" + std::to_string(line) : "") + ": " + what),
        line_(line),
        problem_(what) {}
  int line() const { return line_; }  // 0: the whole file
  const std::string& problem() const { return problem_; }

 private:
  int line_ = 0;
  std::string problem_;
};

// Recipes are short texts; anything longer is not one.
constexpr std::uintmax_t kMaxRecipeBytes = 1u << 20;

// fileName only names the clip and the errors; throws RecipeError.
Recipe parseRecipe(std::string_view text, const std::string& fileName);
// Only a regular file of at most kMaxRecipeBytes is read.
Recipe loadRecipe(const std::filesystem::path& file);

// A frequency in Hz from "440" or a note name such as "A4", "C#5", "Bb3"; false if neither.
bool parseFrequency(std::string_view text, float& hz);

struct Pcm {
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return double(frames()) / kSampleRate; }
  float peak() const;
  Pcm toStereo() const;
  std::vector<std::int16_t> toInt16() const;
};

// The clip at its kind's loudness (loudnessTarget), unless that would take its true peak past
// the recipe's ceiling.
Pcm render(const Recipe& recipe);

}  // namespace pw
