// Playback through the game's mixer on SDL's dummy audio driver: what plays where, and for how
// long, without a sound card. The test takes the mixer's buffers itself, so a clip lasts as many
// frames as it has however loaded the machine is.
#ifdef PW_HAVE_SDL
#include "platform/sdl/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "fixture.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/synth.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    stage.write("A.json", R"({"scene": "A", "objects": [
      {"name": "bgsound", "audio": {"clip": "music", "loop": true}},
      {"name": "frezesound", "audio": {"clip": "hiss", "loop": true}},
      {"name": "btnsound", "audio": {"clip": "click"}}]})");
    stage.write("B.json", R"({"scene": "B", "objects": [{"name": "other"}]})");
    std::filesystem::copy(kSounds, stage.root / "sounds");
    stage.start("A");
    ASSERT_TRUE(audio.open(engine().sounds(), pw::sdl::AudioOut::Feed::byHand));
    if (warm) audio.finishMaking();  // a slow build must not turn into a late first sound
  }
  pw::Engine& engine() { return *stage.engine; }
  // What the scene asked for since the last step, the way the window loop hands it over.
  void hear() {
    audio.sync(engine());
    engine().audioRequestsTaken();
  }
  // A frame of the game and the frame's worth of sound.
  void frame() {
    engine().step(1.0 / 60);
    hear();
    listen(pw::kSampleRate / 60);
  }
  void listen(std::size_t frames) {
    buffer.resize(2 * frames);
    audio.mixNext(buffer.data(), frames);
    heard += frames;
  }
  // For what the mixer does as it plays (a clip reaching its end): the device's buffers one
  // after the other, ten seconds of sound at most, then the check fails.
  bool within(const std::function<bool()>& done) {
    for (std::size_t played = 0; played < 10 * pw::kSampleRate;
         played += pw::sdl::AudioOut::kBufferFrames) {
      hear();
      if (done()) return true;
      listen(pw::sdl::AudioOut::kBufferFrames);
    }
    return false;
  }

  bool warm = true;  // every clip made before the test begins
  pwtest::Stage stage;
  pw::sdl::AudioOut audio;
  std::vector<std::int16_t> buffer;
  std::size_t heard = 0;  // frames of sound mixed so far
};

TEST_F(Playback, SourcesPlayStopAndEndOnTheirOwnChannels) {
  pw::SceneObject& music = stage.obj("bgsound");
  pw::SceneObject& click = stage.obj("btnsound");
  music.playAudio();
  click.playAudio();
  hear();
  EXPECT_TRUE(audio.playing(music.id()));
  EXPECT_TRUE(audio.playing(click.id()));
  EXPECT_TRUE(within([&] { return !audio.playing(click.id()); })) << "the click never ended";
  // Played out whole, and not past the buffer it ended in.
  EXPECT_GE(double(heard), engine().clipLength("click") * pw::kSampleRate);
  EXPECT_LT(double(heard), engine().clipLength("click") * pw::kSampleRate +
                               double(pw::sdl::AudioOut::kBufferFrames));
  EXPECT_TRUE(audio.playing(music.id())) << "the loop ended";

  frame();
  click.playAudio();  // from the start again, on the same channel
  hear();
  EXPECT_EQ(audio.audibleChannels(), 2);

  music.stopAudio();
  hear();
  EXPECT_FALSE(audio.playing(music.id()));
  EXPECT_TRUE(within([&] { return audio.audibleChannels() == 0; })) << "the click never ended";
}

TEST_F(Playback, OneShotsOverlapWhatTheSourcePlays) {
  pw::SceneObject& music = stage.obj("bgsound");
  music.playAudio();
  music.playAudioOnce("fix1");
  music.playAudioOnce("fix2");
  hear();
  EXPECT_EQ(audio.audibleChannels(), 3);
  EXPECT_TRUE(within([&] { return audio.audibleChannels() == 1; })) << "the one-shots never ended";
  EXPECT_TRUE(audio.playing(music.id()));
}

TEST_F(Playback, KeptMusicPlaysOnAcrossScenesWhileOtherLoopsStop) {
  pw::SceneObject& music = stage.obj("bgsound");
  const pw::ObjectId musicId = music.id(), hiss = stage.obj("frezesound").id();
  music.keepAcrossLoads();
  music.playAudio();
  stage.obj("frezesound").playAudio();
  hear();
  EXPECT_EQ(audio.audibleChannels(), 2);

  engine().loadScene("B");
  frame();
  ASSERT_EQ(engine().sceneName(), "B");
  EXPECT_TRUE(audio.playing(musicId));
  EXPECT_FALSE(audio.playing(hiss));
  EXPECT_EQ(audio.audibleChannels(), 1);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_TRUE(audio.playing(musicId)) << "the music restarted or stopped";
  EXPECT_EQ(audio.audibleChannels(), 1);
}

TEST_F(Playback, UnknownClipIsSilent) {
  pw::SceneObject& click = stage.obj("btnsound");
  click.audio->clip = "no-such-clip";
  click.playAudio();
  click.playAudioOnce("nor-this");
  hear();
  EXPECT_TRUE(within([&] { return !audio.playing(click.id()); }));
  EXPECT_EQ(audio.audibleChannels(), 0);
  EXPECT_EQ(engine().clipLength("no-such-clip"), 0);
}

// Straight after the device opens, while the scene's clips are still being made.
class ColdPlayback : public Playback {
 protected:
  void SetUp() override {
    warm = false;
    Playback::SetUp();
  }
};

TEST_F(ColdPlayback, ASoundAskedForBeforeItIsMadePlaysAtOnce) {
  pw::SceneObject& click = stage.obj("btnsound");
  click.playAudio();
  click.playAudioOnce("fanfare");  // named by no object of the scene
  hear();
  EXPECT_EQ(audio.audibleChannels(), 2);
  ASSERT_NE(audio.clipSamples("fanfare"), nullptr);
}

TEST_F(ColdPlayback, ALoopStartsOnceItsClipIsMade) {
  pw::SceneObject& music = stage.obj("bgsound");
  music.playAudio();
  music.playAudioOnce("fix1");  // over the loop, not in its place
  hear();
  EXPECT_TRUE(audio.playing(music.id()));
  audio.finishMaking();
  hear();
  EXPECT_TRUE(audio.playing(music.id()));
  EXPECT_EQ(audio.audibleChannels(), 2);
}

TEST_F(ColdPlayback, AStopOrItsObjectGoingCancelsALoopStillWaiting) {
  pw::SceneObject& music = stage.obj("bgsound");
  pw::SceneObject& hiss = stage.obj("frezesound");
  const pw::ObjectId hissId = hiss.id();
  music.playAudio();
  hiss.playAudio();
  hear();
  music.stopAudio();
  hiss.destroy();
  hear();
  audio.finishMaking();
  frame();
  EXPECT_FALSE(audio.playing(music.id()));
  EXPECT_FALSE(audio.playing(hissId));
  EXPECT_EQ(audio.audibleChannels(), 0);
}

// On the device itself (SDL's dummy driver takes its buffers in real time): muting and quitting
// fade every voice out, and the last buffer the device takes before it closes is silence.
TEST(PlaybackOnDevice, ClosingFadesEveryVoiceAndEndsOnSilence) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pwtest::Stage stage;
  stage.write("A.json", R"({"scene": "A", "objects": [
    {"name": "bgsound", "audio": {"clip": "music", "loop": true}},
    {"name": "btnsound", "audio": {"clip": "fanfare"}}]})");
  stage.start("A");
  pw::sdl::AudioOut audio;
  ASSERT_TRUE(audio.open(pw::readSoundBank(kSounds)));
  audio.finishMaking();
  stage.obj("bgsound").playAudio();
  stage.obj("btnsound").playAudio();
  audio.sync(*stage.engine);
  ASSERT_EQ(audio.audibleChannels(), 2);
  audio.close();
  EXPECT_TRUE(audio.closedOnSilence());
  EXPECT_EQ(audio.audibleChannels(), 0);
}

TEST(PlaybackWithoutDevice, RunsSilentButKnowsClipLengths) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already open in this process";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  pw::sdl::AudioOut audio;
  const auto sounds = pw::readSoundBank(kSounds);
  EXPECT_FALSE(audio.open(sounds));
  EXPECT_GT(sounds->length("music"), 8);
  EXPECT_FALSE(audio.playing(pw::ObjectId{1, 1}));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
#endif
