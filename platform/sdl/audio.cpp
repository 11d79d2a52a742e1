#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/services/game_log.h"
#include "platform/sound/clip_maker.h"
#include "platform/sound/mixer.h"
#include "platform/sound/played_sounds.h"
#include "platform/sound/sound_bank.h"

namespace pw::sdl {

namespace {

// One voice per audio source while it plays; one-shots beyond this many give way, oldest first.
constexpr int kSourceVoices = 24;
constexpr int kOneShotVoices = 24;
constexpr std::size_t kMaxWaiting = 256;

float clampVolume(float volume) {
  return std::clamp(volume, 0.0f, 1.0f);
}

struct Request {
  enum class Kind { play, stop, once } kind;
  ObjectId source;
  std::string clip;
  bool loop = false;
  float volume = 1;
};

struct SourceVoice {
  ObjectId owner;
  VoiceId voice = 0;
  bool looping = false;
};

// A device that has stopped asking for sound holds the closing up no longer than this.
constexpr Uint64 kLongestCloseMs = 100;

}  // namespace

struct AudioOut::Impl {
  SoundBank bank;
  SDL_AudioDeviceID device = 0;
  Mixer mixer;                     // touched by the device's thread: only with the device locked
  std::optional<ClipMaker> clips;  // the mixer's voices point into its clips
  std::vector<Request> waiting;    // loops asked for while their clip is still being made
  std::string scene, coming;       // whose clips were asked for ahead
  SourceVoice sources[kSourceVoices];
  VoiceId oneShots[kOneShotVoices] = {};
  int nextOneShot = 0;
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
    clips.reset();
    mixer = Mixer();
    waiting.clear();
    scene.clear(), coming.clear();
    std::fill(std::begin(sources), std::end(sources), SourceVoice{});
    std::fill(std::begin(oneShots), std::end(oneShots), VoiceId{0});
  }

  // The clips of the scene that plays and of the one announced, made ahead.
  void makeAhead(const Engine& engine) {
    for (auto [name, asked] :
         {std::pair{engine.sceneName(), &scene}, {engine.comingScene(), &coming}})
      if (!name.empty() && name != *asked) {
        *asked = name;
        clips->makeAhead(sceneClips(engine.sceneRoot(), name, bank));
      }
  }

  // A loop whose clip is not made yet starts when it is, rather than holding the frame up.
  bool waits(const Request& r) const {
    return r.kind == Request::Kind::play && r.loop && bank.has(r.clip) && !clips->made(r.clip);
  }

  // Any other clip is never late: one nobody has begun is made now, before the device is
  // locked, so that its thread never waits for a synthesis.
  void makeInTime(const std::vector<Request>& asked) {
    for (const Request& r : asked) {
      if (r.kind == Request::Kind::stop) continue;
      if (waits(r))
        clips->makeAhead({r.clip});
      else
        clip(r.clip);
    }
  }

  bool gone(Engine& engine, ObjectId source) const {
    const SceneObject* o = engine.get(source);
    return !o || o->pendingDestroy() || !o->audio;
  }

  const MixerClip* clip(const std::string& name) {
    if (!bank.recipe(name)) return nullptr;  // warns once for an unknown clip
    return clips->now(name);                 // null for a failed recipe
  }

  int slotOf(ObjectId source) const {
    for (int i = 0; i < kSourceVoices; ++i)
      if (sources[i].owner == source) return i;
    return -1;
  }

  int freeSlot(Locked& mix) const {
    for (int i = 0; i < kSourceVoices; ++i)
      if (!sources[i].owner || !mix->sounding(sources[i].voice)) return i;
    for (int i = 0; i < kSourceVoices; ++i)  // all busy: a short clip gives way
      if (!sources[i].looping) return i;
    return -1;
  }

  void apply(const Request& r, Locked& mix) {
    switch (r.kind) {
      case Request::Kind::stop:
        if (int i = slotOf(r.source); i >= 0) {
          mix->stop(sources[i].voice);
          sources[i].voice = 0;
          sources[i].looping = false;
        }
        return;
      case Request::Kind::play: {
        int i = slotOf(r.source);
        if (i < 0) i = freeSlot(mix);
        if (i < 0) return warnOnce("every sound channel is taken; a sound was left out");
        const VoiceId old = sources[i].voice;
        sources[i] = {r.source, 0, r.loop};
        if (const auto* c = clip(r.clip))
          sources[i].voice = mix->play(*c, r.loop, clampVolume(r.volume), old);
        else
          mix->stop(old);
        return;
      }
      case Request::Kind::once: {
        const auto* c = clip(r.clip);
        if (!c) return;
        VoiceId& slot = oneShots[nextOneShot];
        nextOneShot = (nextOneShot + 1) % kOneShotVoices;
        mix->stop(slot);  // the oldest, if it still plays
        slot = mix->play(*c, false, clampVolume(r.volume));
        return;
      }
    }
  }

  // Sources whose object is gone lose their voice; a loop they left stops.
  void releaseGone(Engine& engine, Locked& mix) {
    for (SourceVoice& s : sources) {
      if (!s.owner) continue;
      SceneObject* o = engine.get(s.owner);
      if (o && !o->pendingDestroy() && o->audio) {
        mix->setGain(s.voice, clampVolume(o->audio->volume));  // a volume change, ramped
        continue;
      }
      if (s.looping) mix->stop(s.voice);
      s = {};
    }
  }
};

AudioOut::AudioOut() : impl_(std::make_unique<Impl>()) {}
AudioOut::~AudioOut() = default;

bool AudioOut::open(const std::filesystem::path& soundRoot, Feed feed) {
  Impl& m = *impl_;
  m.close();
  m.bank = SoundBank(soundRoot);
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
  // The clips are made behind the frames.
  m.clips.emplace(m.bank, [] { SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW); });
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

bool AudioOut::closedOnSilence() const {
  return impl_->closedOnSilence;
}

void AudioOut::sync(Engine& engine) {
  Impl& m = *impl_;
  if (!m.device) return;
  std::vector<Request> asked;
  for (ObjectId id : engine.world().order()) {
    SceneObject* o = engine.get(id);
    if (!o || o->pendingDestroy() || !o->audio) continue;
    AudioSource& a = *o->audio;
    if (a.pendingStop) asked.push_back({Request::Kind::stop, id, {}, false, 1});
    if (a.pendingPlay) asked.push_back({Request::Kind::play, id, a.clip, a.loop, a.volume});
    for (std::string& clip : a.pendingOneShots)
      asked.push_back({Request::Kind::once, id, std::move(clip), false, a.volume});
    // Taken: a second sync before the next step must not play them again.
    a.pendingStop = a.pendingPlay = false;
    a.pendingOneShots.clear();
  }
  m.makeAhead(engine);
  m.makeInTime(asked);
  Impl::Locked mix(m);
  std::vector<Request> stillWaiting;
  for (Request& r : m.waiting) {
    if (m.gone(engine, r.source)) continue;
    if (m.waits(r))
      stillWaiting.push_back(std::move(r));
    else
      m.apply(r, mix);
  }
  m.waiting = std::move(stillWaiting);
  for (Request& r : asked) {
    // A play or a stop takes the place of a loop the source still waits for; a one-shot plays
    // over it.
    if (r.kind != Request::Kind::once)
      std::erase_if(m.waiting, [&](const Request& w) { return w.source == r.source; });
    if (m.waits(r)) {
      if (m.waiting.size() < kMaxWaiting) m.waiting.push_back(std::move(r));
    } else {
      m.apply(r, mix);
    }
  }
  m.releaseGone(engine, mix);
}

double AudioOut::clipLength(const std::string& clip) const {
  return impl_->bank.length(clip);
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
  for (auto r = m.waiting.rbegin(); r != m.waiting.rend(); ++r)
    if (r->source == source && r->kind != Request::Kind::once)
      return r->kind == Request::Kind::play;
  const int i = m.slotOf(source);
  if (i < 0) return false;
  Impl::Locked mix(m);
  return mix->sounding(m.sources[i].voice);
}

}  // namespace pw::sdl
