#pragma once
// Sound on SDL's audio device, mixed by the game's own mixer (platform/sound/mixer.h). Clips are
// made by the synthesiser from their recipes under scenes/sounds when first wanted: those the
// playing scene's data names and those of the scene announced next, on a background thread
// (platform/sound/clip_maker.h), so start-up does not wait for them and a scene opens with its
// sounds ready. With no audio device the game runs silent after one warning.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object_id.h"

namespace pw {
class Engine;
class SoundBank;
}  // namespace pw

namespace pw::sdl {

class AudioOut {
 public:
  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Who takes the mixer's sum: the device's own thread, or the caller through mixNext, which
  // hears clips out in exactly as many frames as they last, however loaded the machine is.
  enum class Feed { device, byHand };
  // The device takes this many frames at a time (11.6 ms): short, so that a tap is heard at
  // once and the device closes soon after the fade.
  static constexpr std::size_t kBufferFrames = 512;

  // Opens the device, to play clips made from `sounds` (Engine::sounds); false (after one
  // warning) when there is none.
  bool open(std::shared_ptr<const SoundBank> sounds, Feed feed = Feed::device);
  // Fades every voice out (the mixer's own 10 ms fade) and closes the device once it has
  // taken a buffer of silence after it, so that nothing stops mid-wave; the sound is off
  // until the next open. Going out of scope does the same.
  void close();
  // For a process about to end at once, which must not stop a sound in the middle of its wave:
  // the clip maker stops (ClipMaker::stop), every voice fades out as close() does, and this
  // returns once the device has taken a buffer of silence after it, leaving the device open.
  void fadeOut();
  // Whether the last buffer the device took before it closed was silence throughout.
  bool closedOnSilence() const;
  // With Feed::byHand: the next frames of the sum, interleaved stereo, taken the way the
  // device takes them; silence without a device.
  void mixNext(std::int16_t* out, std::size_t frames);
  // Call after Engine::step: plays what the scene's audio sources asked for in that step
  // (plays, stops, one-shots), on the voices the voice policy gives them
  // (platform/sound/voice_policy.h). Engine::audioRequestsTaken clears the requests after.
  void sync(Engine& engine);
  // Whether the source's own clip (not its one-shots) is sounding.
  bool playing(ObjectId source) const;
  // Blocks until every clip of the bank has been made; later plays start on the call itself.
  void finishMaking();
  // Voices playing now and not fading out: what the mixer was last told to sound.
  int audibleChannels() const;
  // The samples the mixer is handed for a clip, once made (null before, without a recipe, or
  // for the music, which is made as it plays).
  const std::vector<std::int16_t>* clipSamples(const std::string& clip) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pw::sdl
