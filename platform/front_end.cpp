/*
 * Drives the engine in lockstep with a front end, passing input and one time step in and pictures,
 * sound and device requests out, until an ending that sticks: later frames do nothing.
 */
#include "platform/front_end.h"

#include <utility>

#include "platform/engine.h"
#include "platform/fatal_error.h"
#include "platform/scene/particles.h"

namespace pw {

GameLoop::GameLoop(Engine& engine, ParticleField& particles, FrontEnd& frontEnd)
    : engine_(engine),
      particles_(particles),
      frontEnd_(frontEnd),
      keptOpener_(std::move(engine.device().pageOpener)) {
  engine_.device().pageOpener = [&fe = frontEnd_](const std::string& url) { fe.openUrl(url); };
  frontEnd_.start(engine_.device());
}

GameLoop::~GameLoop() {
  // The engine may outlive this front end (or have run on another before it).
  engine_.device().pageOpener = std::move(keptOpener_);
}

bool GameLoop::frame() {
  if (over_) return false;
  if (!frontEnd_.readInput(engine_.input())) {
    over_ = true;
    return false;
  }
  const double dt = frontEnd_.nextFrameSeconds();
  engine_.step(dt);
  if (reportFatalError(engine_)) {
    over_ = true;
    exitCode_ = kDataErrorExit;
    return false;
  }
  particles_.update(engine_, dt);
  frontEnd_.draw(engine_, particles_.particles());
  // An emptied name is stored too, so a scene announced again after that is prepared again.
  if (engine_.comingScene() != announced_) {
    announced_ = engine_.comingScene();
    if (!announced_.empty()) frontEnd_.prepareScene(engine_, announced_);
  }
  frontEnd_.playAudio(engine_);
  engine_.audioRequestsTaken();
  frontEnd_.applyDevice(engine_.device());
  // Read last, so the frame that asks to quit is still drawn and heard.
  over_ = engine_.device().quitRequested();
  return !over_;
}

int GameLoop::run(double seconds) {
  while (frame()) {
    // Rounding can leave game time a hair short; without the tolerance, 1 s of 1/60 s frames could
    // take 61.
    if (seconds >= 0 && engine_.clock().gameTime >= seconds - 1e-9) break;
    frontEnd_.waitForNextFrame();
  }
  return exitCode_;
}

}  // namespace pw
