#include "platform/sound/voice_policy.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "platform/services/game_log.h"
#include "platform/sound/clip_maker.h"
#include "platform/sound/played_sounds.h"
#include "platform/sound/sound_bank.h"

namespace pw {
namespace {

float clampVolume(float volume) {
  return std::clamp(volume, 0.0f, 1.0f);
}

bool gone(Engine& engine, ObjectId source) {
  const SceneObject* o = engine.get(source);
  return !o || o->pendingDestroy() || !o->audio;
}

}  // namespace

VoicePolicy::VoicePolicy(const SoundBank& bank, ClipMaker& clips) : bank_(bank), clips_(clips) {}

std::vector<VoicePolicy::Request> VoicePolicy::requests(const Engine& engine) {
  std::vector<Request> asked;
  for (ObjectId id : engine.world().order()) {
    SceneObject* o = engine.get(id);
    if (!o || o->pendingDestroy() || !o->audio) continue;
    AudioSource& a = *o->audio;
    if (a.pendingStop) asked.push_back({Request::Kind::stop, id, {}, false, 1});
    if (a.pendingPlay) asked.push_back({Request::Kind::play, id, a.clip, a.loop, a.volume});
    for (const std::string& clip : a.pendingOneShots)
      asked.push_back({Request::Kind::once, id, clip, false, a.volume});
  }
  makeAhead(engine);
  makeInTime(asked);
  return asked;
}

void VoicePolicy::play(Engine& engine, std::vector<Request> asked, Mixer& mixer) {
  std::vector<Request> stillWaiting;
  for (Request& r : waiting_) {
    if (gone(engine, r.source)) continue;
    if (waits(r))
      stillWaiting.push_back(std::move(r));
    else
      apply(r, mixer);
  }
  waiting_ = std::move(stillWaiting);
  for (Request& r : asked) {
    // A play or a stop takes the place of a loop the source still waits for; a one-shot plays
    // over it.
    if (r.kind != Request::Kind::once)
      std::erase_if(waiting_, [&](const Request& w) { return w.source == r.source; });
    if (waits(r)) {
      if (waiting_.size() < kMaxWaiting) waiting_.push_back(std::move(r));
    } else {
      apply(r, mixer);
    }
  }
  releaseGone(engine, mixer);
}

bool VoicePolicy::playing(ObjectId source, const Mixer& mixer) const {
  for (auto r = waiting_.rbegin(); r != waiting_.rend(); ++r)
    if (r->source == source && r->kind != Request::Kind::once)
      return r->kind == Request::Kind::play;
  const int i = slotOf(source);
  return i >= 0 && mixer.sounding(sources_[i].voice);
}

// The clips of the scene that plays and of the one announced, made ahead.
void VoicePolicy::makeAhead(const Engine& engine) {
  for (auto [name, asked] :
       {std::pair{engine.sceneName(), &scene_}, {engine.comingScene(), &coming_}})
    if (!name.empty() && name != *asked) {
      *asked = name;
      clips_.makeAhead(sceneClips(engine.sceneRoot(), name, bank_));
    }
}

// A loop whose clip is not made yet starts when it is, rather than holding the frame up.
bool VoicePolicy::waits(const Request& r) const {
  return r.kind == Request::Kind::play && r.loop && bank_.has(r.clip) && !clips_.made(r.clip);
}

// Any other clip is never late: one nobody has begun is made now, before the mixer is held
// still, so that the thread that mixes never waits for a synthesis.
void VoicePolicy::makeInTime(const std::vector<Request>& asked) {
  for (const Request& r : asked) {
    if (r.kind == Request::Kind::stop) continue;
    if (waits(r))
      clips_.makeAhead({r.clip});
    else
      clip(r.clip);
  }
}

const MixerClip* VoicePolicy::clip(const std::string& name) {
  if (!bank_.recipe(name)) return nullptr;  // warns once for an unknown clip
  return clips_.now(name);                  // null for a failed recipe
}

int VoicePolicy::slotOf(ObjectId source) const {
  for (int i = 0; i < kSourceVoices; ++i)
    if (sources_[i].owner == source) return i;
  return -1;
}

int VoicePolicy::freeSlot(const Mixer& mixer) const {
  for (int i = 0; i < kSourceVoices; ++i)
    if (!sources_[i].owner || !mixer.sounding(sources_[i].voice)) return i;
  for (int i = 0; i < kSourceVoices; ++i)  // all busy: a short clip gives way
    if (!sources_[i].looping) return i;
  return -1;
}

void VoicePolicy::apply(const Request& r, Mixer& mixer) {
  switch (r.kind) {
    case Request::Kind::stop:
      if (int i = slotOf(r.source); i >= 0) {
        mixer.stop(sources_[i].voice);
        sources_[i].voice = 0;
        sources_[i].looping = false;
      }
      return;
    case Request::Kind::play: {
      int i = slotOf(r.source);
      if (i < 0) i = freeSlot(mixer);
      if (i < 0) return warnOnce("every sound channel is taken; a sound was left out");
      const VoiceId old = sources_[i].voice;
      sources_[i] = {r.source, 0, r.loop};
      if (const auto* c = clip(r.clip))
        sources_[i].voice = mixer.play(*c, r.loop, clampVolume(r.volume), old);
      else
        mixer.stop(old);
      return;
    }
    case Request::Kind::once: {
      const auto* c = clip(r.clip);
      if (!c) return;
      VoiceId& slot = oneShots_[nextOneShot_];
      nextOneShot_ = (nextOneShot_ + 1) % kOneShotVoices;
      mixer.stop(slot);  // the oldest, if it still plays
      slot = mixer.play(*c, false, clampVolume(r.volume));
      return;
    }
  }
}

// Sources whose object is gone lose their voice; a loop they left stops.
void VoicePolicy::releaseGone(Engine& engine, Mixer& mixer) {
  for (SourceVoice& s : sources_) {
    if (!s.owner) continue;
    SceneObject* o = engine.get(s.owner);
    if (o && !o->pendingDestroy() && o->audio) {
      mixer.setGain(s.voice, clampVolume(o->audio->volume));  // a volume change, ramped
      continue;
    }
    if (s.looping) mixer.stop(s.voice);
    s = {};
  }
}

}  // namespace pw
