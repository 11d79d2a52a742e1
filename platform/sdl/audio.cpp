#include "platform/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/game_log.h"
#include "platform/played_sounds.h"
#include "platform/sound_bank.h"

namespace pw::sdl {

namespace {

// Channels 0..kSourceChannels-1 belong to audio sources, one each while it plays; the
// rest form the group one-shots are mixed on.
constexpr int kSourceChannels = 24;
constexpr int kOneShotChannels = 24;
constexpr int kOneShotGroup = 1;
constexpr int kLoopFadeInMs = 20;  // a loop may start mid-wave: ramp it in
constexpr int kStopFadeMs = 40;    // and out, so stopping never clicks
constexpr std::size_t kMaxWaiting = 256;

using Rendered = std::map<std::string, std::vector<std::int16_t>>;

Rendered renderAll(const std::vector<Recipe>& recipes) {
  Rendered out;
  for (const Recipe& r : recipes) out[r.name] = mixerSamples(r);
  return out;
}

int mixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Stops a channel with a short fade. A loop still in its fade-in is halted instead: the
// mixer holds its volume at 0 until its own thread first runs, and a fade-out from 0 is
// ignored, so the loop would play on for ever.
void stopChannel(int ch) {
  if (Mix_FadingChannel(ch) == MIX_FADING_IN || Mix_Volume(ch, -1) == 0)
    Mix_HaltChannel(ch);
  else
    Mix_FadeOutChannel(ch, kStopFadeMs);
}

struct Request {
  enum class Kind { play, stop, once } kind;
  ObjectId source;
  std::string clip;
  bool loop = false;
  float volume = 1;
};

struct Channel {
  ObjectId owner;
  bool looping = false;
};

}  // namespace

struct AudioOut::Impl {
  SoundBank bank;
  bool open = false;
  std::future<Rendered> rendering;
  Rendered pcm;  // the chunks point into these buffers
  std::map<std::string, Mix_Chunk*> chunks;
  std::vector<Request> waiting;  // asked for while the clips were still being made
  Channel channels[kSourceChannels];

  ~Impl() { close(); }

  void close() {
    if (rendering.valid()) rendering.wait();
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
  }

  bool clipsReady() {
    if (!rendering.valid()) return true;
    if (rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    pcm = rendering.get();
    for (auto& [name, samples] : pcm) {
      if (samples.empty()) continue;  // a recipe that failed stays silent
      const auto bytes = static_cast<Uint32>(samples.size() * sizeof(std::int16_t));
      if (Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), bytes))
        chunks[name] = c;
    }
    return true;
  }

  Mix_Chunk* chunk(const std::string& clip) const {
    if (!bank.recipe(clip)) return nullptr;  // warns once for an unknown clip
    auto it = chunks.find(clip);
    return it == chunks.end() ? nullptr : it->second;
  }

  int channelOf(ObjectId source) const {
    for (int ch = 0; ch < kSourceChannels; ++ch)
      if (channels[ch].owner == source) return ch;
    return -1;
  }

  int freeChannel() const {
    for (int ch = 0; ch < kSourceChannels; ++ch)
      if (!channels[ch].owner || !Mix_Playing(ch)) return ch;
    for (int ch = 0; ch < kSourceChannels; ++ch)  // all busy: a short clip gives way
      if (!channels[ch].looping) return ch;
    return -1;
  }

  void apply(const Request& r) {
    switch (r.kind) {
      case Request::Kind::stop:
        if (int ch = channelOf(r.source); ch >= 0) {
          stopChannel(ch);
          channels[ch].looping = false;
        }
        return;
      case Request::Kind::play: {
        Mix_Chunk* c = chunk(r.clip);
        int ch = channelOf(r.source);
        if (ch < 0) ch = freeChannel();
        if (ch < 0) return warnOnce("every sound channel is taken; a sound was left out");
        Mix_HaltChannel(ch);
        channels[ch] = {r.source, r.loop};
        if (!c) return;
        Mix_Volume(ch, mixVolume(r.volume));
        if (r.loop)
          Mix_FadeInChannel(ch, c, -1, kLoopFadeInMs);
        else
          Mix_PlayChannel(ch, c, 0);
        return;
      }
      case Request::Kind::once: {
        Mix_Chunk* c = chunk(r.clip);
        if (!c) return;
        int ch = Mix_GroupAvailable(kOneShotGroup);
        if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
        Mix_Volume(ch, mixVolume(r.volume));
        Mix_PlayChannel(ch, c, 0);
        return;
      }
    }
  }

  // Sources whose object is gone lose their channel; a loop they left stops.
  void releaseGone(Engine& engine) {
    for (int ch = 0; ch < kSourceChannels; ++ch) {
      Channel& c = channels[ch];
      if (!c.owner) continue;
      SceneObject* o = engine.get(c.owner);
      if (o && !o->pendingDestroy() && o->audio) {
        Mix_Volume(ch, mixVolume(o->audio->volume));  // a volume change takes effect at once
        continue;
      }
      if (c.looping) stopChannel(ch);
      c = {};
    }
  }
};

AudioOut::AudioOut() : impl_(std::make_unique<Impl>()) {}
AudioOut::~AudioOut() = default;

bool AudioOut::open(const std::filesystem::path& soundRoot) {
  Impl& m = *impl_;
  m.close();
  m.bank = SoundBank(soundRoot);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnOnce(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  // No format changes allowed: SDL converts if the hardware differs, so the clips can be
  // handed over as they are.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    warnOnce(std::string("no sound device (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.open = true;
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  Mix_ReserveChannels(kSourceChannels);
  Mix_GroupChannels(kSourceChannels, kSourceChannels + kOneShotChannels - 1, kOneShotGroup);
  std::vector<Recipe> recipes;
  for (const std::string& name : m.bank.names()) recipes.push_back(*m.bank.recipe(name));
  m.rendering = std::async(std::launch::async, renderAll, std::move(recipes));
  return true;
}

void AudioOut::sync(Engine& engine) {
  Impl& m = *impl_;
  if (!m.open) return;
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
  if (!m.clipsReady()) {
    for (Request& r : asked)
      if (m.waiting.size() < kMaxWaiting) m.waiting.push_back(std::move(r));
    return;
  }
  for (const Request& r : m.waiting) m.apply(r);
  m.waiting.clear();
  for (const Request& r : asked) m.apply(r);
  m.releaseGone(engine);
}

double AudioOut::clipLength(const std::string& clip) const {
  return impl_->bank.length(clip);
}

void AudioOut::finishMaking() {
  Impl& m = *impl_;
  if (m.rendering.valid()) m.rendering.wait();
  if (m.open) m.clipsReady();
}

int AudioOut::audibleChannels() const {
  if (!impl_->open) return 0;
  int n = 0;
  for (int ch = 0; ch < kSourceChannels + kOneShotChannels; ++ch)
    if (Mix_Playing(ch) && Mix_FadingChannel(ch) != MIX_FADING_OUT) ++n;
  return n;
}

const std::vector<std::int16_t>* AudioOut::clipSamples(const std::string& clip) const {
  auto it = impl_->pcm.find(clip);
  return it == impl_->pcm.end() ? nullptr : &it->second;
}

bool AudioOut::playing(ObjectId source) const {
  const Impl& m = *impl_;
  if (!m.open) return false;
  for (auto r = m.waiting.rbegin(); r != m.waiting.rend(); ++r)
    if (r->source == source && r->kind != Request::Kind::once)
      return r->kind == Request::Kind::play;
  const int ch = m.channelOf(source);
  return ch >= 0 && Mix_Playing(ch) && Mix_FadingChannel(ch) != MIX_FADING_OUT;
}

}  // namespace pw::sdl
