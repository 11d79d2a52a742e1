// pedalworks in the browser: the game's engine and loop bound to the page (web/app.js),
// which calls these functions from its animation frames, pointer events and tests.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "frame/parents_settings.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/fatal_error.h"
#include "platform/scene/particles.h"
#include "platform/scene/scene_data_error.h"
#include "platform/services/texts.h"
#include "platform/sound/sound_bank.h"
#include "platform/web/browser_settings.h"
#include "platform/web/web_front_end.h"

namespace {

// The scene folder, packed with the module.
constexpr const char* kScenes = "/scenes";

// clang-format off (JavaScript)
EM_JS(void, pageOpenUrl, (const char* url), { Module.pwOpenUrl(UTF8ToString(url)); });
EM_JS(void, pageKeepAwake, (int on), { Module.pwKeepAwake(!!on); });
// The stored settings text (malloc'd, freed by the caller), or null when there is none.
EM_JS(char*, pageReadSettings, (), {
  const text = Module.pwReadSettings();
  return text == null ? 0 : allocateUTF8(text);
});
// Stores the text; why it could not be (malloc'd), or null.
EM_JS(char*, pageWriteSettings, (const char* text), {
  const why = Module.pwWriteSettings(UTF8ToString(text));
  return why ? allocateUTF8(why) : 0;
});
// clang-format on

std::optional<std::string> taken(char* text) {
  if (!text) return std::nullopt;
  std::string s(text);
  std::free(text);
  return s;
}

std::unique_ptr<pw::SettingsStorage> browserSettings() {
  pw::web::BrowserSettings::Store store;
  store.read = [] { return taken(pageReadSettings()); };
  store.write = [](const std::string& text) {
    return taken(pageWriteSettings(text.c_str())).value_or("");
  };
  return std::make_unique<pw::web::BrowserSettings>(std::move(store));
}

struct WebGame {
  pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  pw::ParticleField particles;
  std::unique_ptr<pw::Engine> engine;
  std::unique_ptr<pw::web::WebFrontEnd> frontEnd;
  std::unique_ptr<pw::GameLoop> loop;
  std::unique_ptr<pw::ControlSession> control;
  std::string answer;  // the last control answer, read by the page
  int width = 1280, height = 720;
  double dpr = 1;
  explicit WebGame(unsigned seed) : particles(seed) {}
};

// The one game of the page: the functions the page calls reach it here.
WebGame* game = nullptr;

}  // namespace

extern "C" {

// Starts the game in the scene (Scene1 but for tests and measurements), the parents' texts
// in the first of the browser's languages (navigator.languages, one a line) that the game
// has; 0, or the exit code of scene data that failed to load.
EMSCRIPTEN_KEEPALIVE int pw_start(unsigned seed, int online, int keepLog, const char* scene,
                                  const char* languages) {
  auto g = std::make_unique<WebGame>(seed);
  pw::EngineConfig config;
  config.sceneRoot = kScenes;
  config.settings = browserSettings;
  config.sceneList = pedalworks::sceneList();
  config.seed = seed;
  std::vector<std::string> tags;
  std::istringstream lines(languages);
  for (std::string tag; std::getline(lines, tag) && tags.size() < 32;) tags.push_back(tag);
  config.language = pw::chooseLanguage(tags);
  try {
    config.sounds = pw::readSoundBank(config.sceneRoot / "sounds");
    g->engine = std::make_unique<pw::Engine>(config, g->registry);
    pw::web::PageHooks hooks;
    hooks.openUrl = [](const std::string& url) { pageOpenUrl(url.c_str()); };
    hooks.keepAwake = [](bool on) { pageKeepAwake(on); };
    g->frontEnd = std::make_unique<pw::web::WebFrontEnd>(std::move(hooks));
    g->frontEnd->enableSound();
    g->engine->device().online = online != 0;
    pedalworks::ParentsSettings::stored(g->engine->prefs()).applyTo(g->engine->device());
    g->engine->log().setKeep(keepLog != 0);
    g->engine->log().setEcho(keepLog == 0);
    // Only a scene of the game's list opens: the name comes from the page's address.
    const auto& list = config.sceneList;
    const bool known = std::find(list.begin(), list.end(), std::string(scene)) != list.end();
    g->engine->loadSceneNow(known ? scene : "Scene1");
  } catch (const pw::SceneDataError& e) {
    emscripten_log(EM_LOG_ERROR, "pedalworks: %s", e.what());
    return pw::kDataErrorExit;
  }
  g->loop = std::make_unique<pw::GameLoop>(*g->engine, g->particles, *g->frontEnd);
  WebGame* raw = g.get();
  g->control = std::make_unique<pw::ControlSession>(*g->engine, [raw] {
    raw->frontEnd->setFrame(0, raw->width, raw->height, raw->dpr);  // a fixed 1/60 s
    raw->loop->frame();
  });
  g->control->setPixels([raw](pw::Vec2 world) { return raw->frontEnd->toPage(world); });
  delete game;
  game = g.release();
  return 0;
}

// One animation frame; 0 while the game goes on, else its exit code + 1.
EMSCRIPTEN_KEEPALIVE int pw_frame(double seconds, int width, int height, double dpr) {
  if (!game) return 1;
  if (game->loop->over()) return game->loop->exitCode() + 1;
  game->width = width, game->height = height, game->dpr = dpr;
  game->frontEnd->setFrame(seconds, width, height, dpr);
  const bool on = game->loop->frame() && !game->engine->device().quitRequested();
  return on ? 0 : game->loop->exitCode() + 1;
}

// The canvas's size while the page does not step the game (tests step it by commands).
EMSCRIPTEN_KEEPALIVE void pw_size(int width, int height, double dpr) {
  if (game) game->width = width, game->height = height, game->dpr = dpr;
}

EMSCRIPTEN_KEEPALIVE void pw_pointer(float x, float y, int down) {
  if (game) game->frontEnd->pointer(x, y, down != 0);
}
EMSCRIPTEN_KEEPALIVE void pw_back() {
  if (game) game->frontEnd->back();
}
EMSCRIPTEN_KEEPALIVE void pw_key(const char* name) {
  if (game) game->frontEnd->key(name);
}
// Which buttons of the pad at `index` of navigator.getGamepads() are held: bit b, button b.
EMSCRIPTEN_KEEPALIVE void pw_pad(int index, unsigned held) {
  if (game) game->frontEnd->pad(index, held);
}

// The next `frames` of the sound (interleaved stereo floats at 44100 a second), null while
// the game is muted; valid until the next call.
EMSCRIPTEN_KEEPALIVE const float* pw_mix(int frames) {
  const std::vector<float>* sound = game && frames > 0 ? game->frontEnd->mix(frames) : nullptr;
  return sound ? sound->data() : nullptr;
}

// The page's spare time before its next frame: sounds made ahead for at most `ms`. 1 while
// some still wait, else 0.
EMSCRIPTEN_KEEPALIVE int pw_idle(double ms) {
  return game && game->frontEnd->makeSoundAhead(ms) ? 1 : 0;
}

// The last frame's drawing: its floats and how many.
EMSCRIPTEN_KEEPALIVE const float* pw_commands() {
  return game ? game->frontEnd->drawing().commands().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int pw_command_floats() {
  return game ? int(game->frontEnd->drawing().commands().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* pw_name(int id) {
  return game ? game->frontEnd->drawing().name(id).c_str() : "";
}

// One control command, answered as --control answers it.
EMSCRIPTEN_KEEPALIVE const char* pw_control(const char* line) {
  if (!game) return "{\"error\": \"the game has not started\"}";
  game->answer = game->control->handle(line);
  return game->answer.c_str();
}

}  // extern "C"

// The page starts the game once its settings are in place (pw_start), not at load.
int main() {
  return 0;
}
