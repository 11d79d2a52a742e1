#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/services/game_log.h"
#include "platform/sound/clip_maker.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/voice_policy.h"

namespace pw::sdl {

namespace {

// A device that has stopped asking for sound holds the closing up no longer than this.
constexpr Uint64 kLongestCloseMs = 100;

}  // namespace

struct AudioOut::Impl {
  std::shared_ptr<const SoundBank> bank;  // the clips' recipes, for as long as they play
  SDL_AudioDeviceID device = 0;
  Mixer mixer;                     // touched by the device's thread: only with the device locked
  std::optional<ClipMaker> clips;  // the mixer's voices point into its clips
  std::optional<VoicePolicy> voices;
  bool lastSilent = true;  // the last buffer handed over was silence throughout
  bool closedOnSilence = true;

  ~Impl() { close(); }

  // Under the device's lock, as SDL holds it round the callback.
  void handOver(std::int16_t* out, std::size_t frames) {
    const bool silent = mixer.silent();
    mixer.mix(out, frames);
    lastSilent = silent;
  }
  static void fillDeviceBuffer(void* impl, Uint8* stream, int bytes) {
    static_cast<Impl*>(impl)->handOver(
        reinterpret_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
  }

  // The mixer, for as long as the device is held still.
  struct Locked {
    SDL_AudioDeviceID device;
    Mixer& mixer;
    explicit Locked(Impl& m) : device(m.device), mixer(m.mixer) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Mixer* operator->() { return &mixer; }
  };

  // Every voice fades out first, and the device closes once it has taken a whole buffer of
  // silence after the fade, so that nothing stops in the middle of a wave.
  void fadeOut(bool playing) {
    {
      Locked mix(*this);
      mix->fadeAll();
      if (lastSilent && mix->silent()) return;
      lastSilent = false;  // a buffer that begins in silence is still to come
    }
    const Uint64 until = SDL_GetTicks64() + kLongestCloseMs;
    while (playing && SDL_GetTicks64() < until) {
      SDL_Delay(1);
      Locked mix(*this);
      if (lastSilent) return;
    }
  }

  void close() {
    if (device) {
      fadeOut(SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING);
      closedOnSilence = lastSilent;
      SDL_CloseAudioDevice(device);  // the mixer's thread has stopped before the clips go
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      device = 0;
    }
    voices.reset();
    clips.reset();
    mixer = Mixer();
  }
};

AudioOut::AudioOut() : impl_(std::make_unique<Impl>()) {}
AudioOut::~AudioOut() = default;

bool AudioOut::open(std::shared_ptr<const SoundBank> sounds, Feed feed) {
  Impl& m = *impl_;
  m.close();
  m.bank = std::move(sounds);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnOnce(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  // No format changes allowed: SDL converts if the hardware differs, so the mixer's sum can
  // be handed over as it is.
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = Impl::fillDeviceBuffer;
  want.userdata = &m;
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!m.device) {
    warnOnce(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.clips.emplace(*m.bank);
  m.voices.emplace(*m.bank, *m.clips);
  // Fed by hand, the device stays paused: its thread then plays silence and never mixes.
  if (feed == Feed::device) SDL_PauseAudioDevice(m.device, 0);
  return true;
}

void AudioOut::mixNext(std::int16_t* out, std::size_t frames) {
  Impl& m = *impl_;
  if (!m.device) {
    std::fill(out, out + 2 * frames, std::int16_t{0});
    return;
  }
  Impl::Locked mix(m);  // as SDL holds it round the callback
  m.handOver(out, frames);
}

void AudioOut::close() {
  impl_->close();
}

void AudioOut::fadeOut() {
  if (impl_->clips) impl_->clips->stop();
  if (impl_->device) impl_->fadeOut(SDL_GetAudioDeviceStatus(impl_->device) == SDL_AUDIO_PLAYING);
}

bool AudioOut::closedOnSilence() const {
  return impl_->closedOnSilence;
}

void AudioOut::sync(Engine& engine) {
  Impl& m = *impl_;
  if (!m.device) return;
  std::vector<VoicePolicy::Request> asked = m.voices->requests(engine);
  Impl::Locked mix(m);
  m.voices->play(engine, std::move(asked), mix.mixer);
}

void AudioOut::finishMaking() {
  if (impl_->clips) impl_->clips->makeAll();
}

int AudioOut::audibleChannels() const {
  Impl& m = *impl_;
  if (!m.device) return 0;
  Impl::Locked mix(m);
  return mix->soundingVoices();
}

const std::vector<std::int16_t>* AudioOut::clipSamples(const std::string& clip) const {
  const MixerClip* made = impl_->clips ? impl_->clips->ready(clip) : nullptr;
  return made && !made->score ? &made->samples : nullptr;
}

bool AudioOut::playing(ObjectId source) const {
  Impl& m = *impl_;
  if (!m.device) return false;
  Impl::Locked mix(m);
  return m.voices->playing(source, mix.mixer);
}

}  // namespace pw::sdl
