#include "platform/sdl/audio.h"

namespace pw::sdl {

// A first stand-in: silent until the synthesiser and the mixer are written.
struct AudioOut::Impl {};
AudioOut::AudioOut() : impl_(std::make_unique<Impl>()) {}
AudioOut::~AudioOut() = default;
bool AudioOut::open(const std::filesystem::path&) { return false; }
void AudioOut::sync(Engine&) {}
double AudioOut::clipLength(const std::string&) const { return 1.0; }

}  // namespace pw::sdl
