#pragma once
// Which of the mixer's voices each sound the scene asks for takes. Every audio source plays
// its own clip on a voice of its own for as long as its object lives, so a kept object's music
// runs on across scene changes, and its loop stops when the object goes; one-shots share a
// ring of voices and give way oldest first; a volume change is ramped by the mixer. A clip
// that does not loop and is not made yet is made on the spot, so it is never late; a loop
// starts as soon as its clip is made; the clips of the scene and of the one announced next
// (Engine::comingScene) are made ahead.
//
// Any front end drives it: requests() with its mixer free, then play() with the mixer held still
// (SDL's audio thread mixes on its own).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/object_id.h"
#include "platform/sound/mixer.h"

namespace pw {

class ClipMaker;
class Engine;
class SoundBank;

class VoicePolicy {
 public:
  // One voice per audio source while it plays; one-shots beyond this many give way.
  static constexpr int kSourceVoices = 24;
  static constexpr int kOneShotVoices = 24;
  // Loops asked for while their clip is still being made.
  static constexpr std::size_t kMaxWaiting = 256;

  struct Request {
    enum class Kind { play, stop, once } kind;
    ObjectId source;
    std::string clip;
    bool loop = false;
    float volume = 1;
  };

  // Clips come from `clips`, made from the recipes of `bank`; both outlive the policy.
  VoicePolicy(const SoundBank& bank, ClipMaker& clips);

  // What the scene's audio sources asked for in the last step (plays, stops, one-shots), with
  // their clips made in time. The requests stay until Engine::audioRequestsTaken.
  std::vector<Request> requests(const Engine& engine);
  // Sounds them on the mixer, with the loops still waiting for their clip; sources whose
  // object is gone lose their voice, and live ones follow their volume.
  void play(Engine& engine, std::vector<Request> asked, Mixer& mixer);
  // Whether the source's own clip (not its one-shots) is sounding, or waits to.
  bool playing(ObjectId source, const Mixer& mixer) const;

 private:
  struct SourceVoice {
    ObjectId owner;
    VoiceId voice = 0;
    bool looping = false;
  };

  void makeAhead(const Engine& engine);
  bool waits(const Request& r) const;
  void makeInTime(const std::vector<Request>& asked);
  const MixerClip* clip(const std::string& name);
  int slotOf(ObjectId source) const;
  int freeSlot(const Mixer& mixer) const;
  void apply(const Request& r, Mixer& mixer);
  void releaseGone(Engine& engine, Mixer& mixer);

  const SoundBank& bank_;
  ClipMaker& clips_;  // the mixer's voices point into its clips
  std::vector<Request> waiting_;
  std::string scene_, coming_;  // whose clips were asked for ahead
  SourceVoice sources_[kSourceVoices];
  VoiceId oneShots_[kOneShotVoices] = {};
  int nextOneShot_ = 0;
};

}  // namespace pw
