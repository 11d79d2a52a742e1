#pragma once
// The engine: owns the scene, the services and the clock, and spells out the order of one
// frame. It has no window of its own; front ends draw what it holds.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/focus.h"
#include "platform/input/input.h"
#include "platform/motion/tween.h"
#include "platform/picture/picture_frame.h"
#include "platform/picture/sprite_catalog.h"
#include "platform/scene/behaviour_registry.h"
#include "platform/scene/world.h"
#include "platform/services/ads.h"
#include "platform/services/clock.h"
#include "platform/services/device.h"
#include "platform/services/game_log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/texts.h"

namespace pw {

class SoundBank;

struct EngineConfig {
  std::filesystem::path sceneRoot = "scenes";
  std::filesystem::path dataDir;  // empty: settings kept in memory only
  std::uint64_t seed = 1;
  std::vector<std::string> sceneList;  // position in this list = the scene's index
  // The sprite collections, when already read (a process that makes many engines on
  // one scene folder); none: read from sceneRoot/sprites.
  std::shared_ptr<const SpriteCatalog> sprites;
  // The sound recipes, when already read (readSoundBank); none: read from sceneRoot/sounds
  // when a clip is first asked about.
  std::shared_ptr<const SoundBank> sounds;
  std::string language = "en";  // the parents' texts (chooseLanguage)
  // Where the settings are kept, for a platform with a store of its own (a browser's);
  // unset: the settings file in dataDir.
  std::function<std::unique_ptr<SettingsStorage>()> settings;
};

class Engine {
 public:
  Engine(EngineConfig config, const BehaviourRegistry& registry);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of dt seconds, in the fixed order: clocks, physics steps, pointer events,
  // starts, per-frame members, timed sequences, tweens and animations, deferred work.
  void step(double dt);

  // The audio sources' requests (play, stop, one-shots), asked for since the last call, are
  // done with: the front end has played them.
  void audioRequestsTaken();

  // Loads now (start-up); throws SceneDataError.
  void loadSceneNow(const std::string& name);
  // Loads at the end of the current frame.
  void loadScene(const std::string& name) { pendingScene_ = name; }
  // The scene that opens after the one playing now (a loading screen's target), so that a
  // front end can prepare its pictures; empty once it has opened, or when none is known.
  void announceComingScene(std::string name) { comingScene_ = std::move(name); }
  const std::string& comingScene() const { return comingScene_; }
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const;  // position in the scene list, -1 if not listed
  const std::vector<std::string>& sceneList() const { return config_.sceneList; }
  // Set when scene data failed to load: the game must stop (exit code 2).
  const std::optional<std::string>& fatalError() const { return fatal_; }

  // Sends a named call to every behaviour of the object; false if none has the member.
  bool call(ObjectId target, std::string_view member, std::optional<int> arg = std::nullopt);
  bool call(ObjectId target, CallName member) { return call(target, member.name()); }

  SceneObject* find(std::string_view name) const { return world_.find(name); }
  SceneObject* get(ObjectId id) const { return world_.get(id); }
  SceneObject& create(std::string name) { return world_.create(std::move(name)); }

  // The object whose collider is nearest to the camera under a world point; none outside
  // the picture, where objects wait unseen.
  SceneObject* pick(Vec2 point) const;
  bool under(const SceneObject& o, Vec2 point) const;
  bool pointerOver(ObjectId o) const;
  SceneObject* mainCamera() const;
  // The main camera's picture in world units (the origin's without a camera).
  WorldRect picture() const;

  void writeLog(std::string text) { log_.write(clock_.gameTime, std::move(text)); }
  Vec2& materialOffset(const std::string& material) { return materialOffsets_[material]; }
  Vec2 materialOffsetOf(const std::string& material) const;

  World& world() { return world_; }
  const World& world() const { return world_; }
  TweenService& tweens() { return tweens_; }
  Random& random() { return random_; }
  GameLog& log() { return log_; }
  Prefs& prefs() { return prefs_; }
  const Texts& texts() const { return texts_; }
  AdService& ads() { return *ads_; }
  LocalAds* localAds() { return localAds_; }
  void setAds(std::unique_ptr<AdService> ads);
  Device& device() { return device_; }
  const Device& device() const { return device_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  const Focus& focus() const { return focus_; }
  const Clock& clock() const { return clock_; }
  const SpriteCatalog& sprites() const { return *sprites_; }
  // The same collections, for another engine on this scene folder.
  const std::shared_ptr<const SpriteCatalog>& sharedSprites() const { return sprites_; }
  const std::filesystem::path& sceneRoot() const { return config_.sceneRoot; }

  // Seconds a sound clip lasts, from its recipe (0 without one): a source's play ends after
  // that long.
  double clipLength(const std::string& clip) const;
  // The recipes the scene's clips are made from, for a front end that plays them.
  const std::shared_ptr<const SoundBank>& sounds() const;

  // Used by SceneObject to keep lifecycles in one place.
  void attached(SceneObject& o, Behaviour& b);
  void activeChanged(SceneObject& o, bool nowActive);
  void behaviourEnabledChanged(Behaviour& b, bool nowEnabled);
  bool deferringStarts() const { return deferStarts_; }

 private:
  void physicsStep();
  void deliverPointer();
  void runStarts();
  void runUpdates();
  void runSequences();
  void advanceComponents(double dt);
  void sweep();
  void startBehaviour(Behaviour& b);
  template <class F>
  void forEachBehaviour(F&& f);  // live behaviours of live, active objects, in order

  EngineConfig config_;
  const BehaviourRegistry& registry_;
  Clock clock_;
  World world_;
  TweenService tweens_;
  Random random_;
  GameLog log_;
  Prefs prefs_;
  Texts texts_;
  std::unique_ptr<AdService> ads_;
  LocalAds* localAds_ = nullptr;
  Device device_;
  Input input_;
  Focus focus_;
  std::shared_ptr<const SpriteCatalog> sprites_;
  mutable std::shared_ptr<const SoundBank> sounds_;  // read when first asked for
  std::map<std::string, Vec2> materialOffsets_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  std::string comingScene_;
  std::optional<std::string> fatal_;
  ObjectId pressed_;
  std::uint64_t pressFrame_ = 0;
  std::uint64_t presses_ = 0;  // presses delivered so far
  double physicsTime_ = 0;
  bool deferStarts_ = false;
  bool sweepNeeded_ = false;
  // Whether a phase may have work: set by whatever can give it some, cleared by a pass
  // that found none, so that a frame pays only for what is going on.
  bool startsDue_ = true;
  bool updatesDue_ = true;
  bool sequencesDue_ = true;
  bool componentsDue_ = true;  // a sound that ends by itself, or a picture animation, plays
  bool audioAsked_ = true;     // requests for the front end wait on some audio source

  friend class SceneObject;
  friend class Behaviour;
};

}  // namespace pw
