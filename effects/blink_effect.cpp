#include "blink_effect.h"

#include <array>

#include "platform/engine.h"

pw::Task BlinkEffect::blinkEffect() {
  // One sequence that loops, rather than one that starts its successor: same timing,
  // and nothing piles up.
  for (;;) {
    self()->setTint(pw::white(0));
    time = engine().random().range(0, 1);
    co_await wait(time);
    self()->setTint(pw::white(1));
    time = engine().random().range(0, 1);
    co_await wait(time);
  }
}
