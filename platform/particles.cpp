#include "particles.h"

namespace pw {

// A first stand-in: nothing is emitted until the presets are written.
void ParticleField::update(Engine&, double) {}

const std::vector<std::string>& ParticleField::presets() {
  static const std::vector<std::string> kPresets{"sparkle burst", "star burst", "molten sparks",
                                                 "cold mist", "drill dust", "confetti"};
  return kPresets;
}

}  // namespace pw
