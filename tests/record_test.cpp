// A session played in the window with a press, a drag and a release, recorded with
// --record, then replayed headless with --script: the replay ends where the session ended.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "fixture.h"
#include "platform/engine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/particles.h"
#include "platform/sdl/window.h"
#include "platform/sound/sound_bank.h"

namespace {

// The window opens at 1280 x 720: 120 pixels a unit around the origin.
int windowX(float x) {
  return static_cast<int>(640 + 120 * x);
}
int windowY(float y) {
  return static_cast<int>(360 - 120 * y);
}

struct Gesture {
  std::uint64_t frame;
  Uint32 type;
  float x, y;
};

void push(const Gesture& g) {
  SDL_Event e{};
  e.type = g.type;
  if (g.type == SDL_MOUSEMOTION) {
    e.motion.x = windowX(g.x), e.motion.y = windowY(g.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = g.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = windowX(g.x), e.button.y = windowY(g.y);
  }
  SDL_PushEvent(&e);
}

// A child's hand, as events in the window's queue at given frames: the window reads them
// at the start of the next frame, however fast or slow the machine runs it.
class Hand final : public pw::Behaviour {
  PW_BEHAVIOUR(Hand, pw::Behaviour)
 public:
  std::span<const Gesture> gestures;
  void update() override {
    for (const Gesture& g : gestures)
      if (g.frame == engine().clock().frame) push(g);
  }
};

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordReplay, AWindowSessionWithADragReplaysToTheSameState) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const auto dir = pwtest::freshDir("pw-record");
  const auto recording = dir / "session.txt";
  std::string finalContainer, finalLog;
  {
    pwtest::Station played("Scene2");
    pw::Engine& e = *played.engine;
    e.device().online = false;
    e.log().setKeep(true);
    // The container slides in for a second, then it can be carried to the cooker.
    static const Gesture kGestures[] = {
        {90, SDL_MOUSEBUTTONDOWN, -3.33f, -1.99f}, {96, SDL_MOUSEMOTION, -2.0f, -1.0f},
        {102, SDL_MOUSEMOTION, 0.0f, 0.0f},        {108, SDL_MOUSEMOTION, 1.0f, 0.5f},
        {114, SDL_MOUSEBUTTONUP, 1.0f, 0.5f},
    };
    e.create("hand").addBehaviour<Hand>()->gestures = kGestures;
    pw::RunOptions opt;
    opt.recordFile = recording.string();
    opt.seconds = 3;
    pw::ParticleField particles;
    const auto header = [](bool) { return std::string("# replay with --seed 5 --scene Scene2\n"); };
    ASSERT_EQ(pw::sdl::runWindow([&] { return &e; }, particles, opt, header), 0);
    // Carried onto the cooker and locked there: no longer where it arrived.
    EXPECT_GT(e.find("container")->localPosition.x, -3.0f);
    finalContainer = nlohmann::json{{"x", e.find("container")->localPosition.x},
                                    {"y", e.find("container")->localPosition.y}}
                         .dump();
    for (const auto& line : e.log().take()) finalLog += line.text + "\n";
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);

  const std::string session = slurp(recording);
  EXPECT_NE(session.find("\npress "), std::string::npos) << session;
  EXPECT_NE(session.find("\nmove "), std::string::npos) << session;
  EXPECT_NE(session.find("\nrelease\n"), std::string::npos) << session;

  // The replay runs the recording, then says where the container is and what was logged.
  const auto script = dir / "replay.txt";
  std::ofstream(script) << session << "find container\nlog\nquit\n";
  const auto out = dir / "out.txt";
  const std::string cmd = std::string(PW_BINARY) + " --headless --offline --seed 5 --scene Scene2" +
                          " --data-dir " + (dir / "data").string() + " --script " +
                          script.string() + " > " + out.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::istringstream replies(slurp(out));
  std::vector<nlohmann::json> answers;
  for (std::string line; std::getline(replies, line);)
    if (!line.empty() && line[0] == '{') answers.push_back(nlohmann::json::parse(line));
  ASSERT_GE(answers.size(), 3u);
  const nlohmann::json& found = answers[answers.size() - 3];
  const nlohmann::json& logged = answers[answers.size() - 2];
  ASSERT_TRUE(found.contains("localPosition")) << found.dump();
  const std::string replayedContainer =
      nlohmann::json{{"x", found["localPosition"][0].get<float>()},
                     {"y", found["localPosition"][1].get<float>()}}
          .dump();
  EXPECT_EQ(replayedContainer, finalContainer);
  std::string replayedLog;
  for (const auto& l : logged["lines"]) replayedLog += l["text"].get<std::string>() + "\n";
  EXPECT_EQ(replayedLog, finalLog);
  std::filesystem::remove_all(dir);
}

}  // namespace
