/*
 * Turns the JSON components of a scene object into the object's own fields. readComponents walks a
 * fixed table and hands each component found to its reader, which rejects unknown keys, checks the
 * values and stores the result on the object. Optional keys that are absent mostly leave the
 * defaults of the type being filled. Errors go through the Reader with the path of the offending
 * value, while SceneChecks carries what the readers share: the default collection, whether
 * pictures are checked, and the sounds already looked up.
 */
#include "platform/scene/component_readers.h"

#include <array>
#include <utility>

#include "platform/engine.h"
#include "platform/sound/sound_bank.h"

namespace pw {

using nlohmann::json;

// Reports a missing collection apart from a sprite missing in an existing one. It relies on fail
// not returning, as do the readers that use a value right after checking for it.
void SceneChecks::noSprite(const Reader& r, const Engine& engine, const std::string& collection,
                           const std::string& name, const std::string& where) const {
  if (!engine.sprites().collection(collection))
    r.fail(where,
           "no sprite \"" + name + "\": there is no sprite collection \"" + collection + "\"");
  r.fail(where, "no sprite \"" + name + "\" in collection \"" + collection + "\"");
}

void SceneChecks::sound(const Reader& r, const std::string& clip, const std::string& where) {
  // With no sounds directory set, clip names go unchecked.
  if (sounds.empty() || clip.empty()) return;
  // The answer is remembered per clip, so a sound used by many objects is looked up once, yet a
  // missing one is still reported at each place that names it.
  auto [it, fresh] = clips.try_emplace(clip, false);
  if (fresh) it->second = hasRecipe(sounds, clip);  // throws for a recipe that does not parse
  if (!it->second)
    r.fail(where, "no sound \"" + clip + "\" (" + (sounds / (clip + ".txt")).string() + ")");
}

AudioSource readAudioSource(const Reader& r, const json& j, const std::string& w,
                            SceneChecks& checks) {
  const json& a = r.object(j, w);
  r.allowOnly(a, w, {"clip", "loop", "volume", "playOnAwake"});
  AudioSource src;
  if (a.contains("clip")) {
    src.clip = r.string(a["clip"], w + "/clip");
    checks.sound(r, src.clip, w + "/clip");
  }
  if (a.contains("loop")) src.loop = r.flag(a["loop"], w + "/loop");
  if (a.contains("volume")) src.volume = r.number(a["volume"], w + "/volume");
  if (a.contains("playOnAwake")) src.playOnAwake = r.flag(a["playOnAwake"], w + "/playOnAwake");
  return src;
}

namespace {

constexpr float kMaxFps = 1000;

// What a component's reader is handed: the component's own data and its place.
struct Component {
  // Only references, so it is valid just for the duration of the reader's call; a reader must not
  // keep it.
  Engine& engine;
  const Reader& r;
  SceneChecks& checks;
  SceneObject& o;
  const json& j;
  const std::string& w;
};

void readPosition(const Component& c) {
  c.o.localPosition = c.r.vec3(c.j, c.w);
}

void readScale(const Component& c) {
  c.o.localScale = c.r.vec3(c.j, c.w);
  // A scale of two values leaves depth unscaled: [2, 3] becomes (2, 3, 1).
  if (c.j.size() == 2) c.o.localScale.z = 1;
}

void readRotation(const Component& c) {
  // A single number is a turn about z: 90 becomes (0, 0, 90).
  c.o.localRotation = c.j.is_number() ? Vec3{0, 0, c.r.number(c.j, c.w)} : c.r.vec3(c.j, c.w);
}

void readTag(const Component& c) {
  c.o.setTag(c.r.string(c.j, c.w));
}

void readSprite(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& s = r.object(c.j, w);
  r.allowOnly(s, w, {"collection", "name", "tint", "order", "mask", "reveal", "maskGroup"});
  Sprite sp;
  // The sprite's own collection comes first, then the default in the checks. The choice is kept on
  // the sprite, where readAnimation picks it up for its frames.
  sp.collection =
      s.contains("collection") ? r.string(s["collection"], w + "/collection") : c.checks.collection;
  if (s.contains("name")) sp.name = r.string(s["name"], w + "/name");
  if (s.contains("tint")) sp.tint = r.color(s["tint"], w + "/tint");
  if (s.contains("order")) sp.sortingOrder = r.integer(s["order"], w + "/order");
  if (s.contains("mask")) sp.mask = r.flag(s["mask"], w + "/mask");
  if (s.contains("reveal")) sp.reveal = r.flag(s["reveal"], w + "/reveal");
  if (s.contains("maskGroup")) sp.maskGroup = r.string(s["maskGroup"], w + "/maskGroup");
  // A sprite without a name is allowed and gets no id. A name that isn't found is an error only
  // while pictures are being checked; otherwise the sprite keeps its name and the id it was
  // created with.
  if (!sp.name.empty()) {
    if (const SpriteInfo* info = c.engine.sprites().sprite(sp.collection, sp.name))
      sp.id = info->id;
    else if (c.checks.pictures)
      c.checks.noSprite(r, c.engine, sp.collection, sp.name, w + "/name");
  }
  c.o.sprite = sp;
}

// Builds all clips in a local animation and puts it on the object only once they have been read.
// Each frame name is checked against one collection, that of the object's sprite or else the
// default; if that is empty, the names are taken as they are.
void readAnimation(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& a = r.object(c.j, w);
  r.allowOnly(a, w, {"clips", "default", "play"});
  SpriteAnimation anim;
  if (!a.contains("clips")) r.fail(w, "an animation needs \"clips\"");
  for (auto& [name, clipData] : r.object(a["clips"], w + "/clips").items()) {
    const json& cj = clipData;
    const std::string cw = w + "/clips/" + pointerToken(name);
    AnimationClip clip;
    r.allowOnly(cj, cw, {"frames", "fps", "loop"});
    if (!cj.contains("frames") || !cj["frames"].is_array()) r.fail(cw, "a clip needs \"frames\"");
    // Frames show pictures of the object's sprite collection.
    const std::string& frameCollection = c.o.sprite ? c.o.sprite->collection : c.checks.collection;
    for (std::size_t i = 0; i < cj["frames"].size(); ++i) {
      const std::string fw = cw + "/frames/" + std::to_string(i);
      clip.frames.push_back(r.string(cj["frames"][i], fw));
      if (c.checks.pictures && !frameCollection.empty() &&
          !c.engine.sprites().sprite(frameCollection, clip.frames.back()))
        c.checks.noSprite(r, c.engine, frameCollection, clip.frames.back(), fw);
    }
    if (cj.contains("fps")) clip.fps = r.number(cj["fps"], cw + "/fps", 0, kMaxFps);
    // This runs even when "fps" is absent, so the default of AnimationClip has to be positive as
    // well.
    if (clip.fps <= 0) r.fail(cw + "/fps", "fps must be positive");
    if (cj.contains("loop")) clip.loop = r.flag(cj["loop"], cw + "/loop");
    anim.clips[name] = std::move(clip);
  }
  // Without "default", the first entry of anim.clips is used, in that container's order.
  anim.defaultClip = a.contains("default") ? r.string(a["default"], w + "/default")
                                           : (anim.clips.empty() ? "" : anim.clips.begin()->first);
  bool autoplay = a.contains("play") && r.flag(a["play"], w + "/play");
  c.o.animation = std::move(anim);
  // Must come after the animation is stored, since playAnimation works on the object and not on
  // the local copy.
  if (autoplay) c.o.playAnimation();
}

// Takes either a boolean or an object. True sizes the collider from the sprite, and false leaves
// the object as it is.
void readCollider(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& j = c.j;
  if (j.is_boolean()) {
    if (j.get<bool>()) c.o.addColliderFromSprite();
    return;
  }
  // Called for its type check alone; the result is the same j.
  r.object(j, w);
  r.allowOnly(j, w, {"size", "center", "trigger"});
  BoxCollider box;
  if (j.contains("size")) {
    box.size = r.vec3(j["size"], w + "/size");
    // Two values give a flat box a small depth: [1, 2] becomes (1, 2, 0.2).
    if (j["size"].size() == 2) box.size.z = 0.2f;
  } else {
    // The sprite's collider is made only to learn its size. The assignment at the end replaces it,
    // so center and trigger come from the data or from the defaults of BoxCollider.
    c.o.addColliderFromSprite();
    box.size = c.o.collider->size;
  }
  if (j.contains("center")) box.center = r.vec3(j["center"], w + "/center");
  if (j.contains("trigger")) box.trigger = r.flag(j["trigger"], w + "/trigger");
  c.o.collider = box;
}

void readAudio(const Component& c) {
  c.o.audio = readAudioSource(c.r, c.j, c.w, c.checks);
}

void readParticles(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& p = r.object(c.j, w);
  r.allowOnly(p, w, {"preset", "order", "playOnAwake"});
  ParticleSystem ps;
  if (p.contains("preset")) ps.preset = r.string(p["preset"], w + "/preset");
  if (p.contains("order")) ps.sortingOrder = r.integer(p["order"], w + "/order");
  if (p.contains("playOnAwake")) ps.playOnAwake = r.flag(p["playOnAwake"], w + "/playOnAwake");
  c.o.particles = ps;
}

void readCamera(const Component& c) {
  Camera cam;
  const json& j = c.r.object(c.j, c.w);
  c.r.allowOnly(j, c.w, {"halfHeight"});
  if (j.contains("halfHeight")) cam.halfHeight = c.r.number(j["halfHeight"], c.w);
  c.o.camera = cam;
}

void readFill(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& f = r.object(c.j, w);
  r.allowOnly(f, w, {"amount", "size", "color", "back"});
  FillImage fill;
  if (f.contains("amount")) fill.setAmount(r.number(f["amount"], w + "/amount"));
  if (f.contains("size")) fill.size = r.vec2(f["size"], w + "/size");
  if (f.contains("color")) fill.color = r.color(f["color"], w + "/color");
  if (f.contains("back")) fill.back = r.color(f["back"], w + "/back");
  c.o.fill = fill;
}

void readText(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& t = r.object(c.j, w);
  r.allowOnly(t, w, {"text", "key", "size", "width", "color"});
  Text text;
  if (t.contains("text")) text.text = r.string(t["text"], w + "/text");
  // Only text written in the scene is measured here, before any catalogue text takes its place.
  if (text.text.size() > kMaxTextBytes)
    r.fail(w + "/text", "longer than " + std::to_string(kMaxTextBytes) + " bytes");
  // A parent's text: in the parent's language, from the catalogue.
  if (t.contains("key")) {
    // When both "text" and "key" are given, the key wins. The text is fetched now and stored as a
    // plain string, so the object doesn't keep the key.
    const std::string key = r.string(t["key"], w + "/key");
    if (!Texts::known(key)) r.fail(w + "/key", "no text \"" + key + "\" in po/pedalworks.pot");
    text.text = std::string(c.engine.texts().get(key));
  }
  if (t.contains("width")) text.width = r.number(t["width"], w + "/width");
  if (t.contains("size")) text.size = r.number(t["size"], w + "/size");
  if (t.contains("color")) text.color = r.color(t["color"], w + "/color");
  c.o.text = text;
}

void readMaterial(const Component& c) {
  const Reader& r = c.r;
  const std::string& w = c.w;
  const json& m = r.object(c.j, w);
  r.allowOnly(m, w, {"name", "texture", "size", "offset"});
  Material mat;
  if (!m.contains("name")) r.fail(w, "a material needs a \"name\"");
  mat.name = r.string(m["name"], w + "/name");
  if (m.contains("texture")) {
    mat.texture = r.string(m["texture"], w + "/texture");
    // Drawn from the object's collection, else from any collection.
    const SpriteCollection* from = nullptr;
    if (c.checks.pictures && !c.engine.sprites().spriteInAny(nullptr, mat.texture, from))
      r.fail(w + "/texture", "no sprite \"" + mat.texture + "\" in any collection");
  }
  if (m.contains("size")) mat.size = r.vec2(m["size"], w + "/size");
  // The offset is kept by the engine under the material's name, not in the Material itself, so the
  // name has to be read first.
  if (m.contains("offset")) c.engine.materialOffset(mat.name) = r.vec2(m["offset"], w + "/offset");
  c.o.material = mat;
}

// In the order they are read: an animation's frames and a collider sized to the sprite
// need the sprite first.
constexpr std::array<std::pair<const char*, void (*)(const Component&)>, 13> kComponents{{
    {"position", readPosition},
    {"scale", readScale},
    {"rotation", readRotation},
    {"tag", readTag},
    {"sprite", readSprite},
    {"animation", readAnimation},
    {"collider", readCollider},
    {"audio", readAudio},
    {"particles", readParticles},
    {"camera", readCamera},
    {"fill", readFill},
    {"text", readText},
    {"material", readMaterial},
}};

}  // namespace

// Searches the same table that readComponents uses, so a component added there is recognised here
// without further change.
bool isComponent(std::string_view key) {
  for (const auto& [name, read] : kComponents)
    if (key == name) return true;
  return false;
}

void readComponents(Engine& engine, const Reader& r, SceneObject& o, const json& j,
                    const std::string& where, SceneChecks& checks) {
  // Goes through the table rather than the JSON, so the order of keys in the data doesn't matter:
  // a collider written before its sprite is still read after it. Keys outside the table are passed
  // over without an error; isComponent is the way to tell them apart.
  for (const auto& [name, read] : kComponents) {
    const auto it = j.find(name);
    if (it == j.end()) continue;
    // A named local because Component holds a reference to it, which must last until the reader
    // returns.
    const std::string w = where + "/" + name;
    read({engine, r, checks, o, *it, w});
  }
}

}  // namespace pw
