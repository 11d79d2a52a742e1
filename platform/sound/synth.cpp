// The sound recipes' reader and the synthesiser that renders them. One file, as the
// parser's checks and the rendering follow the same lines of a recipe side by side.
#include "platform/sound/synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/base/numbers.h"
#include "platform/sound/loudness.h"
#include "platform/sound/note_run.h"

namespace pw {

namespace {

// A typo in a recipe must not fill the memory: a clip made whole lasts a minute at most; the
// music, made as it plays, ten.
constexpr double kMaxSeconds = 60;
constexpr double kMaxStreamedSeconds = 600;
constexpr std::size_t kMaxEvents = 100000;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A comment starts at a '#' that begins a word: the one in a sharp (C#5) is part of its note.
std::size_t commentAt(std::string_view l) {
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(l[i - 1])))) return i;
  return l.size();
}

// The words are views into s, so they last only as long as the text given to run.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole of s must be a number, so "12x" gives nullopt. NaN has to be refused here, as it would
// pass both comparisons in num.
std::optional<double> number(std::string_view s) {
  double v = 0;
  auto [end, ec] = decimalFromChars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<ClipKind> kindNamed(std::string_view s) {
  if (s == "effect") return ClipKind::effect;
  if (s == "reward") return ClipKind::reward;
  if (s == "steady") return ClipKind::steady;
  if (s == "music") return ClipKind::music;
  return std::nullopt;
}

std::optional<Wave> waveNamed(std::string_view s) {
  if (s == "sine") return Wave::sine;
  if (s == "square") return Wave::square;
  if (s == "triangle") return Wave::triangle;
  if (s == "saw") return Wave::saw;
  if (s == "noise") return Wave::noise;
  return std::nullopt;
}

// Reads one recipe; every error carries the file and line it was found on.
class Parser {
 public:
  explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

  // Works on a stack of blocks: the bottom one is the recipe itself, each repeat pushes another,
  // and end copies its events into the one below. The recipe is moved out at the end, so a Parser
  // serves for one run.
  Recipe run(std::string_view text) {
    recipe_.name = std::filesystem::path(file_).stem().string();
    blocks_.push_back({});
    std::size_t pos = 0;
    while (pos <= text.size()) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      // Counted before blank and comment lines are skipped, so errors give the line's place in the
      // file.
      ++line_;
      std::string_view l = text.substr(pos, nl - pos);
      // The comment goes first, so a ':' inside it is not taken for the start of a notes list.
      l = l.substr(0, commentAt(l));
      l = trim(l);
      if (!l.empty()) statement(l);
      pos = nl + 1;
    }
    if (blocks_.size() > 1) {
      // Points the error at the innermost repeat left open, not at the last line read.
      line_ = blocks_.back().line;
      fail("repeat without end");
    }
    recipe_.events = std::move(blocks_.back().events);
    if (recipe_.events.empty()) {  // an empty or cut file would play as silence, unnoticed
      line_ = 0;
      fail("no sound in it: a recipe needs at least one note");
    }
    // Waits for the end of the text because loop and kind, which choose the limit, and length may
    // stand on any line.
    if (const double most = recipe_.streamed() ? kMaxStreamedSeconds : kMaxSeconds;
        recipe_.duration() > most) {
      line_ = 0;
      fail("the clip would last longer than " + std::to_string(int(most)) + " s");
    }
    return std::move(recipe_);
  }

 private:
  // An open repeat, or at the bottom of the stack the recipe itself; line is where the repeat
  // stands, for the error when its end is missing.
  struct Block {
    std::vector<SoundEvent> events;
    int times = 1;
    double every = 0;
    int line = 0;
  };
  // What one line says about a note, on top of the `set` defaults.
  struct Keys {
    // Optional, so that a line without a frequency can be told from one that gives it: sweep
    // insists on to, and noise has a cutoff of its own to fall back on.
    std::optional<float> freq, to;
  };

  [[noreturn]] void fail(const std::string& what) const { throw RecipeError(file_, line_, what); }

  double num(std::string_view key, std::string_view value, double lo, double hi) const {
    auto v = number(value);
    if (!v) fail(std::string(key) + " needs a number, not \"" + std::string(value) + "\"");
    if (*v < lo || *v > hi)
      fail(std::string(key) + " must lie between " + std::to_string(lo) + " and " +
           std::to_string(hi));
    return *v;
  }

  // The floor of 1 Hz keeps both ends of a glide above zero, which an exponential glide needs.
  float hz(std::string_view key, std::string_view value) const {
    float f = 0;
    if (!parseFrequency(value, f))
      fail(std::string(key) + " needs Hz or a note name, not \"" + std::string(value) + "\"");
    if (f < 1 || f > 20000) fail(std::string(key) + " must lie between 1 and 20000 Hz");
    return f;
  }

  // Cuts at the first '='. A bare word and "key=" both come back with an empty value, which is how
  // clip knows a flag such as loop and how the note lines refuse a key without a value.
  static std::pair<std::string_view, std::string_view> split(std::string_view w) {
    auto eq = w.find('=');
    if (eq == std::string_view::npos) return {w, {}};
    return {w.substr(0, eq), w.substr(eq + 1)};
  }

  // A setting every sounding line understands; false if the key is not one of them.
  bool noteKey(SoundEvent& e, Keys& k, std::string_view key, std::string_view v) const {
    if (key == "wave") {
      auto w = waveNamed(v);
      if (!w) fail("unknown wave \"" + std::string(v) + "\"");
      e.wave = *w;
    } else if (key == "at") {
      e.at = num(key, v, 0, kMaxStreamedSeconds);
    } else if (key == "dur") {
      e.duration = num(key, v, 0.001, kMaxSeconds);
    } else if (key == "freq" || key == "cutoff") {
      // Goes to Keys, not to the event, because the caller decides what becomes of it: set stores
      // it as a default, while note applies it to a tone or uses it as the noise's cutoff.
      k.freq = hz(key, v);
    } else if (key == "to") {
      k.to = hz(key, v);
    } else if (key == "vol") {
      e.volume = float(num(key, v, 0, 2));
    } else if (key == "attack") {
      e.envelope.attack = num(key, v, 0, kMaxSeconds);
    } else if (key == "decay") {
      e.envelope.decay = num(key, v, 0, kMaxSeconds);
    } else if (key == "sustain") {
      e.envelope.sustain = float(num(key, v, 0, 1));
    } else if (key == "release") {
      e.envelope.release = num(key, v, 0, kMaxSeconds);
    } else if (key == "vibrato") {
      e.vibratoRate = float(num(key, v, 0, 200));
    } else if (key == "depth") {
      e.vibratoDepth = float(num(key, v, 0, 1));
    } else if (key == "pan") {
      e.pan = float(num(key, v, -1, 1));
    } else {
      return false;
    }
    return true;
  }

  void statement(std::string_view l) {
    std::string_view notesPart;
    // The list is split off before the words are read, so its notes do not go through the
    // key=value settings.
    if (auto colon = l.find(':'); colon != std::string_view::npos) {
      notesPart = l.substr(colon + 1);
      l = l.substr(0, colon);
    }
    auto w = words(l);
    if (w.empty()) fail("a list after ':' belongs to a notes line");
    const std::string_view cmd = w.front();
    w.erase(w.begin());
    if (!notesPart.empty() && cmd != "notes") fail("only notes takes a list after ':'");
    if (cmd == "clip") return clip(w);
    if (cmd == "repeat") return repeat(w);
    if (cmd == "end") return end(w);
    if (cmd == "set") return set(w);
    if (cmd == "tone" || cmd == "sweep" || cmd == "noise") return note(cmd, w);
    if (cmd == "notes") return notes(w, notesPart);
    fail("unknown command \"" + std::string(cmd) + "\"");
  }

  // Can stand on several lines, before or after the notes: a later value replaces an earlier one,
  // while loop and stereo can only be switched on.
  void clip(const std::vector<std::string_view>& w) {
    for (auto word : w) {
      auto [key, v] = split(word);
      if (key == "loop" && v.empty())
        recipe_.loop = true;
      else if (key == "stereo" && v.empty())
        recipe_.stereo = true;
      else if (key == "length")
        recipe_.length = num(key, v, 0.001, kMaxStreamedSeconds);
      else if (key == "peak")
        recipe_.peakDb = float(num(key, v, -60, 0));
      else if (key == "kind") {
        auto k = kindNamed(v);
        if (!k) fail("unknown kind \"" + std::string(v) + "\"");
        recipe_.kind = *k;
      } else
        fail("unknown clip setting \"" + std::string(word) + "\"");
    }
  }

  // Changes the defaults for the lines after it; events already added are copies and keep their
  // values.
  void set(const std::vector<std::string_view>& w) {
    Keys k;
    for (auto word : w) {
      auto [key, v] = split(word);
      if (key == "step")
        step_ = num(key, v, 0.001, kMaxSeconds);
      else if (key == "gate")
        gate_ = num(key, v, 0.01, 1);
      else if (v.empty() || !noteKey(defaults_, k, key, v))
        fail("unknown setting \"" + std::string(word) + "\"");
    }
    // endFreq needs no default, since note and notes set it for each event they add.
    if (k.freq) defaults_.freq = *k.freq;
    if (k.to) fail("to belongs on the line of its note");
  }

  // Starts from a copy of the defaults, so a note setting on the line ends with it. On a notes
  // line step and gate are written to the members instead, and notes has to put them back.
  SoundEvent lineEvent(const std::vector<std::string_view>& w, Keys& k, bool notes) {
    SoundEvent e = defaults_;
    // The copies made by a repeat keep this seed, so each pass of a noise line carries the same
    // one.
    e.seed = static_cast<std::uint32_t>(line_);
    for (auto word : w) {
      auto [key, v] = split(word);
      if (notes && key == "step")
        step_ = num(key, v, 0.001, kMaxSeconds);
      else if (notes && key == "gate")
        gate_ = num(key, v, 0.01, 1);
      else if (v.empty() || !noteKey(e, k, key, v))
        fail("unknown setting \"" + std::string(word) + "\"");
    }
    return e;
  }

  void note(std::string_view cmd, const std::vector<std::string_view>& w) {
    Keys k;
    SoundEvent e = lineEvent(w, k, false);
    if (cmd == "noise") {
      e.wave = Wave::noise;
      // A freq given by set does not reach noise; without one on its own line the cutoff starts at
      // 8000 Hz.
      e.freq = k.freq.value_or(8000);
    } else {
      if (e.wave == Wave::noise) fail("use noise for noise");
      if (k.freq) e.freq = *k.freq;
    }
    if (cmd == "sweep" && !k.to) fail("sweep needs to=");
    // Without to the pitch holds. A tone that gives to glides just as a sweep does; sweep only
    // makes it compulsory.
    e.endFreq = k.to.value_or(e.freq);
    add(e);
  }

  // "C5 E5 - G5*2 C4+E4+G4": one step each, '-' rests, *n holds n steps, + makes a chord.
  void notes(const std::vector<std::string_view>& w, std::string_view list) {
    Keys k;
    // Saved because lineEvent may overwrite both for this line. A fail on the way skips the
    // restoring, which does no harm as it ends the parse.
    const double stepBefore = step_, gateBefore = gate_;
    SoundEvent base = lineEvent(w, k, true);
    if (base.wave == Wave::noise) fail("notes cannot be noise");
    if (k.to) fail("notes take no to=");
    if (trim(list).empty()) fail("notes needs a list after ':'");
    double at = base.at;
    for (auto token : words(list)) {
      double steps = 1;
      // The hold is cut off before the test for a rest, so "-*2" rests for two steps.
      if (auto star = token.find('*'); star != std::string_view::npos) {
        steps = num("hold", token.substr(star + 1), 0.01, 1000);
        token = token.substr(0, star);
      }
      if (token != "-") {
        std::size_t from = 0;
        // With <= a trailing '+' leads to one more, empty name, which hz rejects: "C4+" is an
        // error rather than a plain C4.
        while (from <= token.size()) {
          std::size_t plus = std::min(token.find('+', from), token.size());
          SoundEvent e = base;
          e.at = at;
          // gate shortens the sound but not the step. At step 0.25 and gate 0.8 a plain note lasts
          // 0.2 s and "G5*2" 0.4 s, while at moves on by 0.25 and 0.5 s; the release falls after
          // the shortened duration.
          e.duration = step_ * steps * gate_;
          e.freq = e.endFreq = hz("note", token.substr(from, plus - from));
          add(e);
          from = plus + 1;
        }
      }
      at += step_ * steps;
    }
    step_ = stepBefore;
    gate_ = gateBefore;
  }

  // Without times the block is played once; without every its passes fall on top of each other.
  void repeat(const std::vector<std::string_view>& w) {
    Block b;
    b.line = line_;
    for (auto word : w) {
      auto [key, v] = split(word);
      // A fraction is cut off: times=2.9 gives two passes.
      if (key == "times")
        b.times = int(num(key, v, 1, 10000));
      else if (key == "every")
        b.every = num(key, v, 0, kMaxStreamedSeconds);
      else
        fail("unknown repeat setting \"" + std::string(word) + "\"");
    }
    blocks_.push_back(std::move(b));
  }

  void end(const std::vector<std::string_view>& w) {
    if (!w.empty()) fail("end takes nothing");
    if (blocks_.size() < 2) fail("end without repeat");
    // Taken off the stack before the copies are made, so that add puts them into the enclosing
    // block; this is what makes nested repeats multiply. Times inside a block are not shifted to
    // the repeat's own start: with times=3 every=2 an event at 0.5 lands at 0.5, 2.5 and 4.5.
    Block b = std::move(blocks_.back());
    blocks_.pop_back();
    for (int i = 0; i < b.times; ++i)
      for (SoundEvent e : b.events) {
        e.at += b.every * i;
        add(e);
      }
  }

  // Repeated copies come through here as well, so the limits hold for the expanded events, and
  // nested repeats are stopped while they grow.
  void add(const SoundEvent& e) {
    auto& events = blocks_.back().events;
    if (events.size() >= kMaxEvents) fail("too many notes");
    if (e.at > kMaxStreamedSeconds)
      fail("a note starts after " + std::to_string(int(kMaxStreamedSeconds)) + " s");
    events.push_back(e);
  }

  std::string file_;
  int line_ = 0;
  Recipe recipe_;
  SoundEvent defaults_;
  // Seconds from one note of a list to the next, and the fraction of that for which a note is
  // held.
  double step_ = 0.25, gate_ = 0.8;
  std::vector<Block> blocks_;
};

}  // namespace

double loudnessTarget(ClipKind kind) {
  switch (kind) {
    case ClipKind::reward:
      return -14;
    case ClipKind::effect:
      return -15;
    case ClipKind::steady:
      return -21;
    case ClipKind::music:  // the menu's music source plays it at 0.6 (-4.4 dB) on top
      return -18;
  }
  // Reached only by a value outside the enum, as each named kind returns above.
  return -14;
}

// A given length wins even if notes run past it. Otherwise the latest end counts, release
// included: a note at 1 s lasting 0.5 s with a release of 0.05 s gives 1.55 s.
double Recipe::duration() const {
  if (length > 0) return length;
  double end = 0;
  for (const auto& e : events) end = std::max(end, e.end());
  return end;
}

// Tries a plain number first and sets no range on it; hz() in the parser does that. On false the
// output is left untouched.
bool parseFrequency(std::string_view s, float& hz) {
  if (auto v = number(s)) {
    hz = float(*v);
    return true;
  }
  if (s.size() < 2) return false;
  static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = char(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kOffsets[letter - 'A'];
  std::size_t i = 1;
  // Only the note letter may be in either case; the flat sign must be a small b, so "bb3" reads as
  // B flat.
  if (s[i] == '#')
    ++semitone, ++i;
  else if (s[i] == 'b')
    --semitone, ++i;
  int octave = 0;
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  if (ec != std::errc() || end != s.data() + s.size() || i == s.size() || octave < 0 || octave > 9)
    return false;
  // MIDI numbering, with A4 as 69 at 440 Hz: C#5 is 12 * 6 + 1 = 73, about 554.4 Hz. A flat may
  // step below its octave: Cb4 gives 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  hz = float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

Recipe parseRecipe(std::string_view text, const std::string& fileName) {
  return Parser(fileName).run(text);
}

Recipe loadRecipe(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::error_code ec;
  // Type and size are looked at before the file is opened, so a directory or a pipe is refused
  // without a read.
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw RecipeError(name, 0, "cannot be read: no such file");
  if (!std::filesystem::is_regular_file(status))
    throw RecipeError(name, 0, "cannot be read: not a regular file");
  if (const auto size = std::filesystem::file_size(file, ec); ec || size > kMaxRecipeBytes)
    throw RecipeError(
        name, 0, "cannot be read: larger than " + std::to_string(kMaxRecipeBytes >> 10) + " KB");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecipeError(name, 0, "cannot be read");
  std::ostringstream text;
  // An empty file adds nothing to text, and the parser then reports a recipe with no sound in it.
  text << in.rdbuf();
  return parseRecipe(text.str(), file.filename().string());
}

// The largest sample as stored; what the curve reaches between samples is left to truePeak, which
// render uses for its ceiling.
float Pcm::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

Pcm Pcm::toStereo() const {
  if (channels == 2) return *this;
  Pcm out;
  out.channels = 2;
  out.samples.reserve(samples.size() * 2);
  for (float s : samples) out.samples.insert(out.samples.end(), {s, s});
  return out;
}

std::vector<std::int16_t> Pcm::toInt16() const {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Rounded half away from zero, as std::lround does, but in a form the compiler runs on
    // several samples at once: a float this size plus a half is exact in a double.
    const double v = std::clamp(samples[i], -1.0f, 1.0f) * 32767;
    // The cast cuts towards zero, so the half is added with the sign of v: 0.5 scales to 16383.5
    // and becomes 16384, -0.5 becomes -16384. Scaling by 32767 after the clamp keeps the result
    // within 16 bits.
    out[i] = static_cast<std::int16_t>(static_cast<int>(v + std::copysign(0.5, v)));
  }
  return out;
}

// Sums the notes first, then scales the sum, then fades its ends. The gain has to wait for the
// whole sum, as overlapping notes add up.
Pcm render(const Recipe& recipe) {
  Pcm pcm;
  pcm.channels = recipe.stereo ? 2 : 1;
  const auto frames = static_cast<std::size_t>(std::llround(recipe.duration() * kSampleRate));
  pcm.samples.assign(frames * pcm.channels, 0.0f);
  const std::size_t loopFrames = recipe.loop ? frames : 0;
  for (const auto& e : recipe.events) {
    NoteRun note(e, loopFrames);
    const auto start = static_cast<std::size_t>(note.start());
    // Must come before the subtraction below, which would wrap for a start past the end. Such a
    // note is left out, in a loop too.
    if (start >= frames) continue;
    const auto total = static_cast<std::size_t>(note.frames());
    // What fits before the clip's end; in a loop the rest carries on from frame 0. With 44100
    // frames, a note of 10000 starting at 40000 puts 4100 at the end and 5900 at the start;
    // without a loop those 5900 are dropped.
    const std::size_t first = std::min(total, frames - start);
    note.add(pcm.samples.data() + start * pcm.channels, pcm.channels, first);
    if (recipe.loop) note.add(pcm.samples.data(), pcm.channels, total - first);  // its tail
  }

  // A silent clip, for instance one with vol=0 throughout, is left alone, as there is no peak to
  // divide by.
  if (const float peak = truePeak(pcm); peak > 0) {
    const double loud = measureLoudness(pcm, recipe.loop).momentaryMax;
    // The smaller gain wins. An effect measured at -20 asks for 5 dB, a factor of about 1.78; with
    // a true peak of 0.5 the ceiling of -3 dB allows about 1.42, so the clip stays below its
    // loudness target.
    const double gain =
        std::min(fromDb(loudnessTarget(recipe.kind) - loud), fromDb(recipe.peakDb) / peak);
    for (float& s : pcm.samples) s = float(s * gain);
  }
  if (!recipe.loop) {  // short ramps at both ends, so a clip never starts or stops on a click
    // 88 frames (2 ms) in and 441 (10 ms) out, or the whole clip if it is shorter. Where the ramps
    // overlap the lower one counts, and the first and last frames come out as zero. A loop goes
    // without, since the ramps would cut a gap at its seam.
    const std::size_t in = std::min<std::size_t>(frames, kSampleRate / 500);
    const std::size_t out = std::min<std::size_t>(frames, kSampleRate / 100);
    for (std::size_t i = 0; i < frames; ++i) {
      float g = 1;
      if (i < in) g = std::min(g, float(i) / in);
      if (frames - i <= out) g = std::min(g, float(frames - 1 - i) / out);
      if (g < 1)
        for (int c = 0; c < pcm.channels; ++c) pcm.samples[i * pcm.channels + c] *= g;
    }
  }
  return pcm;
}

}  // namespace pw
