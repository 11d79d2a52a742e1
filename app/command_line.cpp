/*
 * Turns argv into a CommandLine, or into the exit code that ends the program at once. A Parser
 * serves a single call: run() steps through the arguments, and take() matches an option and either
 * sets a field or goes through value(), which consumes the argument after it. The position, the
 * current option's name and the exit code are members because these steps share them; setting
 * exit_ is what stops the walk. Combinations are checked only after the walk, so the order of the
 * options does not matter there.
 */
#include "app/command_line.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/base/numbers.h"

#ifndef PW_VERSION
#define PW_VERSION "unknown"
#endif

namespace pedalworks {
namespace {

// seconds() repeats this limit as 86400 in its message, so the two change together.
constexpr double kMaxSeconds = 24 * 60 * 60;              // --seconds and --at
constexpr std::int64_t kMaxSeed = std::int64_t{1} << 53;  // every whole number up to it is exact
constexpr int kMinWidth = 480, kMinHeight = 270;          // the window's own minimum size
// Bounds the width and the height alike; windowSize() spells out these limits in its message too.
constexpr int kMaxSide = 16384;

// A new option needs a branch in take() and a line here; nothing in the code ties the two
// together.
constexpr const char* kUsage =
    R"(usage: pedalworks [options]
  --help, -h            this text
  --version, -V         the game's version
  --fullscreen | --windowed
  --window-size WxH     the window's size in pixels (default 1280x720)
  --mute                no sound at all
  --no-music            sound effects only
  --kiosk               fullscreen; the exit question never quits and the rate-us button
                        is gone (Ctrl+Alt+Shift+Q leaves)
  --renderer NAME       draw with this SDL renderer (software, opengl, opengles2, ...);
                        by default the cheapest the machine has
  --verbose             say on stderr how the window draws
  --seed N              repeatable random numbers
  --data-dir DIR        where settings are stored (also PEDALWORKS_DATA_DIR)
  --scenes DIR          scene data folder (also PEDALWORKS_SCENES)
  --offline             report no network connection
  --lang CODE           the parents' texts in this language (de, fr, ...); by default
                        the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
  --headless            no window; fixed 1/60 s frames as fast as the machine allows
  --control             read control commands from standard input (with --headless)
  --script FILE         run control commands from FILE
  --seconds S           headless run length without commands (default 10)
  --screenshot FILE --at SECONDS   write a PNG of the window at that game time, then quit
  --record FILE         write the input played in the window as control commands
  --scene NAME          start in another scene than the menu (for development)
  --export-sounds DIR   write every clip as a WAV file, as the game plays it, then quit
)";

// A whole number from lo to hi written as a plain decimal.
std::optional<int> wholeNumber(const std::string& text, int lo, int hi) {
  const std::optional<std::int64_t> v = pw::parseWholeNumber(text, lo, hi);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// Walks the arguments once; the first fault ends the walk with its exit code.
class Parser {
 public:
  Parser(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
      : argc_(argc), argv_(argv), out_(out), err_(err) {}

  std::variant<CommandLine, int> run() {
    // value() advances i_ past what it consumes: for --seed 7 --mute, take() runs at 1, value()
    // moves i_ to 2, and the loop goes on at 3 with --mute.
    for (i_ = 1; i_ < argc_ && !exit_; ++i_) take(argv_[i_]);
    // Skipped once exit_ is set, so --help after clashing options still returns 0.
    if (!exit_) together();
    if (exit_) return *exit_;
    return line_;
  }

 private:
  void take(const std::string& a) {
    // Kept for the messages: by the time bad() runs, i_ is already at the value, not the option.
    option_ = a;
    pw::RunOptions& r = line_.run;
    // The whole argument is compared, so --seed=7 is an unknown option.
    if (a == "--help" || a == "-h")
      out_ << kUsage, exit_ = 0;
    else if (a == "--version" || a == "-V")
      out_ << "pedalworks " << PW_VERSION << '\n', exit_ = 0;
    else if (a == "--headless")
      r.headless = true;
    else if (a == "--control")
      r.control = true;
    else if (a == "--script")
      value([&](const std::string& v) { r.scriptFile = v; });
    else if (a == "--seconds")
      seconds(r.seconds);
    else if (a == "--at")
      seconds(r.screenshotAt);
    else if (a == "--seed")
      seed();
    else if (a == "--data-dir")
      value([&](const std::string& v) { line_.dataDir = v; });
    else if (a == "--scenes")
      value([&](const std::string& v) { line_.scenes = v; });
    else if (a == "--lang")
      value([&](const std::string& v) { line_.language = v; });
    else if (a == "--offline")
      line_.offline = true;
    else if (a == "--fullscreen")
      r.fullscreen = true;
    else if (a == "--windowed")
      r.fullscreen = false;
    else if (a == "--window-size")
      windowSize();
    else if (a == "--mute")
      r.mute = true;
    else if (a == "--no-music")
      r.noMusic = true;
    else if (a == "--kiosk")
      r.kiosk = true;
    else if (a == "--renderer")
      value([&](const std::string& v) { r.renderer = v; });
    else if (a == "--verbose")
      r.verbose = true;
    else if (a == "--screenshot")
      value([&](const std::string& v) { r.screenshotFile = v; });
    else if (a == "--record")
      value([&](const std::string& v) { r.recordFile = v; });
    else if (a == "--scene")
      value([&](const std::string& v) { r.startScene = v; });
    else if (a == "--export-sounds")
      value([&](const std::string& v) { line_.exportSounds = v; });
    else
      err_ << "pedalworks: unknown option " << a << '\n' << kUsage, exit_ = 64;
  }

  // A session is recorded from the window: nothing is played there in a headless run.
  void together() {
    const pw::RunOptions& r = line_.run;
    // value() refuses an empty argument, so an empty name here means --record was not given.
    if (r.recordFile.empty()) return;
    // Only the first clash in this order is named: --headless with --script reports --headless.
    const char* other = r.headless                  ? "--headless"
                        : r.control                 ? "--control"
                        : !r.scriptFile.empty()     ? "--script"
                        : !r.screenshotFile.empty() ? "--screenshot"
                                                    : nullptr;
    if (!other) return;
    err_ << "pedalworks: --record records a game played in the window, not with " << other << '\n';
    exit_ = 64;
  }
  template <class Use>
  void value(Use use) {
    // The bound is tested before the argument is read. Whatever follows is taken as the value,
    // even with a leading dash, so --seconds -5 is refused as a bad number and not as an unknown
    // option.
    if (i_ + 1 >= argc_ || !*argv_[i_ + 1]) {  // an empty one ("") would quietly mean nothing
      err_ << "pedalworks: " << option_ << " needs a value" << (i_ + 1 < argc_ ? ", not \"\"" : "")
           << '\n';
      exit_ = 64;
      return;
    }
    use(std::string(argv_[++i_]));
  }
  void bad(const std::string& v, const char* wanted) {
    err_ << "pedalworks: " << option_ << " needs " << wanted << ", not \"" << v << "\"\n";
    exit_ = 64;
  }
  // Game time in seconds: a plain decimal number from 0 to a day.
  void seconds(double& into) {
    value([&](const std::string& v) {
      const std::optional<double> s = pw::parseDecimal(v);
      // The empty result is tested first, since *s needs a value; 0 and 86400 themselves pass.
      if (!s || *s < 0 || *s > kMaxSeconds) return bad(v, "a number of seconds from 0 to 86400");
      into = *s;
    });
  }
  // A whole number that a double holds exactly, so the seed asked for is the seed used.
  void seed() {
    value([&](const std::string& v) {
      const std::optional<std::int64_t> n = pw::parseWholeNumber(v, 0, kMaxSeed);
      if (!n) return bad(v, "a whole number from 0 to 9007199254740992");
      line_.seed = static_cast<std::uint64_t>(*n);
    });
  }
  void windowSize() {
    value([&](const std::string& v) {
      const std::size_t x = v.find('x');
      // Without an x both sides must be refused here: npos + 1 wraps to 0, so substr would hand
      // over the whole text and 800 would pass as 800 by 800. In 800x600 x is 3, which gives 800
      // and 600.
      const std::optional<int> w =
          x == std::string::npos ? std::nullopt : wholeNumber(v.substr(0, x), kMinWidth, kMaxSide);
      const std::optional<int> h = x == std::string::npos
                                       ? std::nullopt
                                       : wholeNumber(v.substr(x + 1), kMinHeight, kMaxSide);
      if (!w || !h) return bad(v, "WIDTHxHEIGHT in pixels, from 480x270 to 16384x16384");
      // Stored only once both sides have passed, so a refused size changes neither.
      line_.run.windowWidth = *w;
      line_.run.windowHeight = *h;
    });
  }

  int argc_;
  // Borrowed, like the two streams: the caller's arguments must outlive the Parser.
  const char* const* argv_;
  std::ostream& out_;
  std::ostream& err_;
  int i_ = 1;
  std::string option_;
  CommandLine line_;
  // Empty while parsing goes on; 0 after help or version, 64 after a fault.
  std::optional<int> exit_;
};

}  // namespace

std::variant<CommandLine, int> parseCommandLine(int argc, const char* const* argv,
                                                std::ostream& out, std::ostream& err) {
  return Parser(argc, argv, out, err).run();
}

}  // namespace pedalworks
