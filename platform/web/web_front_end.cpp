#include "platform/web/web_front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/services/device.h"

namespace pw::web {

void WebFrontEnd::setFrame(double seconds, int width, int height, double dpr) {
  seconds_ = seconds;
  width_ = std::max(1, width), height_ = std::max(1, height);
  dpr_ = dpr > 0 ? dpr : 1;
}

void WebFrontEnd::pointer(float x, float y, bool down) {
  if (events_.size() < 256) events_.push_back({{x, y}, down});  // a stalled tab keeps the last
}

double WebFrontEnd::nextFrameSeconds() {
  // A stall (a hidden tab) does not leap the game ahead.
  return seconds_ > 0 ? std::min(seconds_, 0.1) : 1.0 / 60;
}

bool WebFrontEnd::readInput(Input& input) {
  // Moves go on until the finger goes down or up: one press or release a frame, so that
  // the engine sees both of a quick tap.
  bool changed = false;
  while (!events_.empty()) {
    const PointerEvent e = events_.front();
    if (e.down != down_) {
      if (changed) break;  // the next frame's
      changed = true;
    }
    events_.pop_front();
    pointer_ = e.at;
    down_ = e.down;
  }
  if (!drawing_.commands().empty())
    input.pointer = drawing_.view().toWorld({float(pointer_.x * dpr_), float(pointer_.y * dpr_)});
  input.pointerDown = down_;
  input.backHeld = std::exchange(back_, false);
  if (!keys_.empty()) {
    input.key = std::move(keys_.front());
    keys_.pop_front();
  }
  return true;
}

void WebFrontEnd::draw(const Engine& engine, const std::vector<Particle>& particles) {
  drawing_.build(engine, particles, width_, height_);
}

// Muted, no mixer runs; it starts afresh as the parents' setting changes back.
void WebFrontEnd::playAudio(Engine& engine) {
  if (!soundOn_ || engine.device().mute) {
    sound_.reset();
    return;
  }
  if (!sound_) sound_ = std::make_unique<WebSound>(engine.sounds());
  sound_->sync(engine);
}

const std::vector<float>* WebFrontEnd::mix(std::size_t frames) {
  return sound_ ? &sound_->mix(frames) : nullptr;
}

bool WebFrontEnd::makeSoundAhead(double ms) {
  if (!sound_) return false;
  const double us = ms > 0 ? std::min(ms, 50.0) * 1000 : 0;  // a page's idle time, at most
  return sound_->makeAhead(std::chrono::microseconds(std::int64_t(us)));
}

void WebFrontEnd::applyDevice(Device& device) {
  if (device.neverSleep != awake_ && hooks_.keepAwake) hooks_.keepAwake(device.neverSleep);
  awake_ = device.neverSleep;
  device.multiTouch = false;
}

void WebFrontEnd::openUrl(const std::string& url) {
  if (hooks_.openUrl) hooks_.openUrl(url);
}

Vec2 WebFrontEnd::toPage(Vec2 world) const {
  const Vec2 p = drawing_.view().toScreen(world);
  return {float(p.x / dpr_), float(p.y / dpr_)};
}

}  // namespace pw::web
