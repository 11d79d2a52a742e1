/*
 * Turns JSON scene files into live objects in two steps. loadSceneFile parses a file, merges in
 * its includes and notes where each object was written; instantiate builds the objects from that
 * data. Building goes in passes: first objects with components and children, then behaviours with
 * their fields, then a check of the wiring, and last the sounds and particles that start
 * themselves. This order lets a field or wire name an object that stands later in the file. A
 * Reader checks types and keys on the way, and a failed check throws a SceneDataError with file
 * and place.
 */
#include "scene_loader.h"

#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string_view>

#include "engine.h"
#include "scene_data_error.h"

namespace pw {
namespace {

using nlohmann::json;

// Holds only a reference to the file name, so that string must outlive the Reader. The checks
// throw with where as the place in the file, so callers need no error paths of their own.
struct Reader {
  const std::string& file;

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneDataError(file, where, what);
  }
  float number(const json& j, const std::string& where) const {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
  }
  // Two numbers leave z at 0, so [2, 3] gives (2, 3, 0). Callers that need another depth, as scale
  // and collider size do, set it afterwards.
  Vec3 vec3(const json& j, const std::string& where) const {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(where, "expected 2 or 3 numbers");
    Vec3 v{number(j[0], where + "/0"), number(j[1], where + "/1"), 0};
    if (j.size() == 3) v.z = number(j[2], where + "/2");
    return v;
  }
  Vec2 vec2(const json& j, const std::string& where) const {
    if (!j.is_array() || j.size() != 2) fail(where, "expected 2 numbers");
    return {number(j[0], where + "/0"), number(j[1], where + "/1")};
  }
  Color color(const json& j, const std::string& where) const {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fail(where, "expected 3 or 4 numbers");
    Color c{number(j[0], where), number(j[1], where), number(j[2], where), 1};
    if (j.size() == 4) c.a = number(j[3], where + "/3");
    return c;
  }
  std::string string(const json& j, const std::string& where) const {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
  }
  bool flag(const json& j, const std::string& where) const {
    if (!j.is_boolean()) fail(where, "expected true or false");
    return j.get<bool>();
  }
  const json& object(const json& j, const std::string& where) const {
    if (!j.is_object()) fail(where, "expected an object");
    return j;
  }
  // Every key the data may use at this place; any other (a misspelling) is an error.
  void allowOnly(const json& j, const std::string& where,
                 std::initializer_list<std::string_view> keys) const {
    // A value that isn't an object passes here without an error, so callers check that first or,
    // as for a clip, find the required key missing on it.
    if (!j.is_object()) return;
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == key;
      if (!known) fail(where + "/" + pointerToken(key), "unknown key \"" + key + "\"");
    }
  }
  // A key as one step of a JSON pointer.
  static std::string pointerToken(const std::string& key) {
    std::string t;
    // Going character by character keeps the ~ of an inserted ~1 from being escaped again: a/b~c
    // gives a~1b~0c.
    for (char c : key) t += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return t;
  }
};

// The top of a scene file or of an included one.
void readTop(const Reader& r, const json& j) {
  r.object(j, "/");
  r.allowOnly(j, "", {"scene", "include", "objects", "collection"});
  if (j.contains("scene")) r.string(j["scene"], "/scene");
}

// A behaviour list put off until every object exists. behaviours and file point into the SceneData
// given to instantiate, not into the passing Reader, so they hold while that data is neither
// changed nor freed.
struct Pending {
  ObjectId id;
  const json* behaviours;
  const std::string* file;
  std::string where;
};

// A component is filled as a local and put on the object once it is read; a key left out leaves
// the object as create made it. The blocks run in a fixed order whatever the file's order is, and
// the collider block relies on the sprite having been read.
void readComponents(Engine& engine, const Reader& r, SceneObject& o, const json& j,
                    const std::string& where, const std::string& defaultCollection) {
  if (j.contains("position")) o.localPosition = r.vec3(j["position"], where + "/position");
  if (j.contains("scale")) {
    o.localScale = r.vec3(j["scale"], where + "/scale");
    // With z at 0 from vec3 the object would be flattened, so [2, 2] becomes (2, 2, 1).
    if (j["scale"].size() == 2) o.localScale.z = 1;
  }
  if (j.contains("rotation")) {
    const json& rot = j["rotation"];
    o.localRotation = rot.is_number() ? Vec3{0, 0, r.number(rot, where + "/rotation")}
                                      : r.vec3(rot, where + "/rotation");
  }
  if (j.contains("tag")) o.setTag(r.string(j["tag"], where + "/tag"));
  if (j.contains("sprite")) {
    const std::string w = where + "/sprite";
    const json& s = r.object(j["sprite"], w);
    r.allowOnly(s, w, {"collection", "name", "tint", "order", "mask", "reveal", "maskGroup"});
    Sprite sp;
    sp.collection =
        s.contains("collection") ? r.string(s["collection"], w + "/collection") : defaultCollection;
    if (s.contains("name")) sp.name = r.string(s["name"], w + "/name");
    if (s.contains("tint")) sp.tint = r.color(s["tint"], w + "/tint");
    if (s.contains("order")) sp.sortingOrder = static_cast<int>(r.number(s["order"], w + "/order"));
    if (s.contains("mask")) sp.mask = r.flag(s["mask"], w + "/mask");
    if (s.contains("reveal")) sp.reveal = r.flag(s["reveal"], w + "/reveal");
    if (s.contains("maskGroup")) sp.maskGroup = r.string(s["maskGroup"], w + "/maskGroup");
    // A sprite name that isn't found only warns and the scene goes on loading, with sp.id left at
    // its default; wrong types and misspelt keys stop it.
    if (!sp.name.empty()) {
      if (const SpriteInfo* info = engine.sprites().sprite(sp.collection, sp.name))
        sp.id = info->id;
      else
        warnOnce(r.file + ": unknown sprite \"" + sp.name + "\" in collection \"" + sp.collection +
                 "\"");
    }
    o.sprite = sp;
  }
  if (j.contains("animation")) {
    const std::string w = where + "/animation";
    const json& a = r.object(j["animation"], w);
    r.allowOnly(a, w, {"clips", "default", "play"});
    SpriteAnimation anim;
    if (!a.contains("clips")) r.fail(w, "an animation needs \"clips\"");
    for (auto& [name, c] : r.object(a["clips"], w + "/clips").items()) {
      const std::string cw = w + "/clips/" + name;
      AnimationClip clip;
      r.allowOnly(c, cw, {"frames", "fps", "loop"});
      if (!c.contains("frames") || !c["frames"].is_array()) r.fail(cw, "a clip needs \"frames\"");
      for (std::size_t i = 0; i < c["frames"].size(); ++i)
        clip.frames.push_back(r.string(c["frames"][i], cw + "/frames/" + std::to_string(i)));
      if (c.contains("fps")) clip.fps = r.number(c["fps"], cw + "/fps");
      // Tested outside the branch above, so a clip's rate is positive whether it came from the
      // file or the default; 0 fails.
      if (clip.fps <= 0) r.fail(cw + "/fps", "fps must be positive");
      if (c.contains("loop")) clip.loop = r.flag(c["loop"], cw + "/loop");
      anim.clips[name] = std::move(clip);
    }
    // Without a named default, the first clip in the order of anim.clips is taken. That need not
    // be the first one written, since json doesn't keep the order of an object's keys.
    anim.defaultClip = a.contains("default")
                           ? r.string(a["default"], w + "/default")
                           : (anim.clips.empty() ? "" : anim.clips.begin()->first);
    bool autoplay = a.contains("play") && r.flag(a["play"], w + "/play");
    o.animation = std::move(anim);
    if (autoplay) o.playAnimation();
  }
  if (j.contains("collider")) {
    const std::string w = where + "/collider";
    const json& c = j["collider"];
    if (c.is_boolean()) {
      if (c.get<bool>()) o.addColliderFromSprite();
    } else {
      r.object(c, w);
      r.allowOnly(c, w, {"size", "center", "trigger"});
      BoxCollider box;
      if (c.contains("size")) {
        box.size = r.vec3(c["size"], w + "/size");
        // A flat size still needs depth: [1, 2] becomes (1, 2, 0.2) instead of a box with no
        // thickness.
        if (c["size"].size() == 2) box.size.z = 0.2f;
      } else {
        // The collider made here serves only to give a size: box, with its own center and trigger,
        // replaces it below.
        o.addColliderFromSprite();
        box.size = o.collider->size;
      }
      if (c.contains("center")) box.center = r.vec3(c["center"], w + "/center");
      if (c.contains("trigger")) box.trigger = r.flag(c["trigger"], w + "/trigger");
      o.collider = box;
    }
  }
  if (j.contains("audio")) {
    const std::string w = where + "/audio";
    const json& a = r.object(j["audio"], w);
    r.allowOnly(a, w, {"clip", "loop", "volume", "playOnAwake"});
    AudioSource src;
    if (a.contains("clip")) src.clip = r.string(a["clip"], w + "/clip");
    if (a.contains("loop")) src.loop = r.flag(a["loop"], w + "/loop");
    if (a.contains("volume")) src.volume = r.number(a["volume"], w + "/volume");
    if (a.contains("playOnAwake")) src.playOnAwake = r.flag(a["playOnAwake"], w + "/playOnAwake");
    o.audio = src;
  }
  if (j.contains("particles")) {
    const std::string w = where + "/particles";
    const json& p = r.object(j["particles"], w);
    r.allowOnly(p, w, {"preset", "order", "playOnAwake"});
    ParticleSystem ps;
    if (p.contains("preset")) ps.preset = r.string(p["preset"], w + "/preset");
    if (p.contains("order")) ps.sortingOrder = static_cast<int>(r.number(p["order"], w + "/order"));
    if (p.contains("playOnAwake")) ps.playOnAwake = r.flag(p["playOnAwake"], w + "/playOnAwake");
    o.particles = ps;
  }
  if (j.contains("camera")) {
    Camera cam;
    const json& c = r.object(j["camera"], where + "/camera");
    r.allowOnly(c, where + "/camera", {"halfHeight"});
    if (c.contains("halfHeight")) cam.halfHeight = r.number(c["halfHeight"], where + "/camera");
    o.camera = cam;
  }
  if (j.contains("fill")) {
    const std::string w = where + "/fill";
    const json& f = r.object(j["fill"], w);
    r.allowOnly(f, w, {"amount", "size", "color", "back"});
    FillImage fill;
    if (f.contains("amount")) fill.setAmount(r.number(f["amount"], w + "/amount"));
    if (f.contains("size")) fill.size = r.vec2(f["size"], w + "/size");
    if (f.contains("color")) fill.color = r.color(f["color"], w + "/color");
    if (f.contains("back")) fill.back = r.color(f["back"], w + "/back");
    o.fill = fill;
  }
  if (j.contains("text")) {
    const std::string w = where + "/text";
    const json& t = r.object(j["text"], w);
    r.allowOnly(t, w, {"text", "size", "color"});
    Text text;
    if (t.contains("text")) text.text = r.string(t["text"], w + "/text");
    if (t.contains("size")) text.size = r.number(t["size"], w + "/size");
    if (t.contains("color")) text.color = r.color(t["color"], w + "/color");
    o.text = text;
  }
  if (j.contains("material")) {
    const std::string w = where + "/material";
    const json& m = r.object(j["material"], w);
    r.allowOnly(m, w, {"name", "texture", "size", "offset"});
    Material mat;
    if (!m.contains("name")) r.fail(w, "a material needs a \"name\"");
    mat.name = r.string(m["name"], w + "/name");
    if (m.contains("texture")) mat.texture = r.string(m["texture"], w + "/texture");
    if (m.contains("size")) mat.size = r.vec2(m["size"], w + "/size");
    // The offset goes to the engine under the material's name, not into mat, so objects with the
    // same material name share it and the last one read with an offset wins.
    if (m.contains("offset")) engine.materialOffset(mat.name) = r.vec2(m["offset"], w + "/offset");
    o.material = mat;
  }
}

void createObject(Engine& engine, const Reader& r, const json& item, const std::string& w,
                  SceneObject* parent, const std::string& collection, std::vector<Pending>& out);

void createObjects(Engine& engine, const Reader& r, const json& list, const std::string& where,
                   SceneObject* parent, const std::string& collection, std::vector<Pending>& out) {
  if (!list.is_array()) r.fail(where, "expected a list of objects");
  for (std::size_t i = 0; i < list.size(); ++i)
    createObject(engine, r, list[i], where + "/" + std::to_string(i), parent, collection, out);
}

void createObject(Engine& engine, const Reader& r, const json& item, const std::string& w,
                  SceneObject* parent, const std::string& collection, std::vector<Pending>& out) {
  const json& j = r.object(item, w);
  r.allowOnly(j, w,
              {"name", "active", "tag", "position", "scale", "rotation", "sprite", "collider",
               "audio", "particles", "animation", "fill", "text", "material", "camera",
               "behaviours", "children", "keep"});
  if (!j.contains("name")) r.fail(w, "an object needs a \"name\"");
  SceneObject& o = engine.create(r.string(j["name"], w + "/name"));
  // The parent comes before the components so that the local position, scale and rotation from the
  // file are written last and stand.
  if (parent) o.setParent(parent, false);
  readComponents(engine, r, o, j, w, collection);
  // Noted before the children are made, so a parent's behaviours are attached ahead of its
  // children's.
  if (j.contains("behaviours"))
    out.push_back({o.id(), &j["behaviours"], &r.file, w + "/behaviours"});
  if (j.contains("children"))
    createObjects(engine, r, j["children"], w + "/children", &o, collection, out);
  if (j.contains("active")) o.setActive(r.flag(j["active"], w + "/active"));
  if (j.contains("keep") && r.flag(j["keep"], w + "/keep")) o.keepAcrossLoads();
}

// Maps a JSON value to the few kinds a field can be given; assign then fits it to the field or
// returns an error text. Numbers go as double, an empty array gives an empty list, and null and
// objects are refused.
FieldValue toFieldValue(const Reader& r, const json& v, const std::string& where) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  if (v.is_array()) {
    std::vector<double> l;
    for (auto& e : v) {
      if (!e.is_number()) r.fail(where, "expected a list of numbers");
      l.push_back(e.get<double>());
    }
    return l;
  }
  r.fail(where, "unsupported value");
}

// Replaces every string "${key}" by its value, through the whole included document.
void substitute(json& j, const std::map<std::string, std::string>& with) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Only a whole string is replaced: ${ab} has 5 characters, so substr(2, 2) gives the key ab.
    // Text around it, or a key not in with, leaves the string as it is. The new value isn't
    // scanned again.
    if (s.size() > 3 && s.front() == '$' && s[1] == '{' && s.back() == '}')
      if (auto it = with.find(s.substr(2, s.size() - 3)); it != with.end()) j = it->second;
  } else if (j.is_structured()) {
    for (auto& e : j) substitute(e, with);
  }
}

}  // namespace

SceneData loadSceneFile(const std::filesystem::path& root, const std::string& name);

namespace {

// "include": shared object lists (the station kit, the exit dialog) placed before the
// scene's own objects; {"file": F, "with": {"key": "value"}} fills in "${key}" strings.
// Notes where every object of the merged list was written.
void expandIncludes(const std::filesystem::path& root, SceneData& d, int depth) {
  Reader r{d.file};
  if (!d.json["objects"].is_array()) r.fail("/objects", "expected a list of objects");
  // objects and origins grow together, so entry i of one tells where entry i of the other was
  // written; instantiate ignores the origins if the counts differ.
  json objects = json::array();
  std::vector<SceneData::Origin> origins;
  const json noIncludes = json::array();
  const json& list = d.json.contains("include") ? d.json["include"] : noIncludes;
  if (!list.is_array()) r.fail("/include", "expected a list of files");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string w = "/include/" + std::to_string(i);
    std::string file;
    std::map<std::string, std::string> with;
    if (list[i].is_string()) {
      file = list[i].get<std::string>();
    } else {
      r.object(list[i], w);
      r.allowOnly(list[i], w, {"file", "with"});
      if (!list[i].contains("file")) r.fail(w, "an include needs a \"file\"");
      file = r.string(list[i]["file"], w + "/file");
      if (list[i].contains("with"))
        for (auto& [k, v] : r.object(list[i]["with"], w + "/with").items())
          with[k] = r.string(v, w + "/with/" + k);
    }
    // The path is taken from the scene root, in a nested include too, not from the including
    // file's folder. The length test comes before substr, which would throw on a name of fewer
    // than 5 characters; a bare .json is refused as well.
    if (file.find("..") != std::string::npos || file.empty() || file[0] == '/' || file.size() < 6 ||
        file.substr(file.size() - 5) != ".json")
      r.fail(w, "includes name a .json file inside the scene folder");
    // This also ends a file that includes itself: the scene is depth 0, five levels of includes
    // pass and the sixth fails.
    if (depth > 4) r.fail(w, "includes nested too deeply");
    std::ifstream in(root / file);
    if (!in) r.fail(w, "cannot open " + file);
    SceneData inc;
    inc.file = (root / file).string();
    try {
      inc.json = json::parse(in);
    } catch (const json::parse_error& e) {
      throw SceneDataError(inc.file, "byte " + std::to_string(e.byte), "not valid JSON");
    }
    Reader ir{inc.file};
    readTop(ir, inc.json);
    if (!inc.json.contains("objects") || !inc.json["objects"].is_array())
      ir.fail("/", "an included file needs \"objects\"");
    // Nested includes are merged before the substitution, so this include's values reach them too.
    // If the inner include gives title as ${t}, its ${title} turns into ${t} and then into the
    // value given for t out here. File names under include are used before that, so they aren't
    // filled in.
    expandIncludes(root, inc, depth + 1);
    substitute(inc.json, with);
    for (auto& o : inc.json["objects"]) objects.push_back(std::move(o));
    origins.insert(origins.end(), inc.origins.begin(), inc.origins.end());
  }
  json& own = d.json["objects"];
  for (std::size_t i = 0; i < own.size(); ++i) {
    objects.push_back(std::move(own[i]));
    origins.push_back({d.file, "/objects/" + std::to_string(i)});
  }
  d.json["objects"] = std::move(objects);
  d.json.erase("include");
  d.origins = std::move(origins);
}

}  // namespace

SceneData loadSceneFile(const std::filesystem::path& root, const std::string& name) {
  // With no dot or slash allowed, a name can only mean a file directly in root. The cast is needed
  // because isalnum is undefined for negative char values.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      throw SceneDataError(name, "", "not a scene name");
  const std::filesystem::path path = root / (name + ".json");
  SceneData d;
  d.file = path.string();
  std::ifstream in(path);
  if (!in) throw SceneDataError(d.file, "", "cannot open the scene file");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  try {
    d.json = json::parse(text);
  } catch (const json::parse_error& e) {
    // Line and column read better than a byte offset.
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i, ++col)
      if (text[i] == '\n') ++line, col = 0;
    throw SceneDataError(d.file, "line " + std::to_string(line) + " column " + std::to_string(col),
                         "not valid JSON");
  }
  Reader r{d.file};
  readTop(r, d.json);
  if (!d.json.contains("objects")) r.fail("/", "a scene needs \"objects\"");
  expandIncludes(root, d, 0);
  return d;
}

// Builds the scene in the running engine. data must have "objects", as loadSceneFile ensures, and
// must not change while this runs, since pending and wiring point into it. After a throw, the
// objects made so far remain in the world.
void instantiate(Engine& engine, const BehaviourRegistry& registry, const SceneData& data) {
  const Reader top{data.file};
  const json& j = data.json;
  const std::string collection =
      j.contains("collection") ? top.string(j["collection"], "/collection") : "";
  std::vector<Pending> pending;
  std::vector<ObjectId> created;
  const std::size_t before = engine.world().order().size();
  const json& objects = j["objects"];
  if (!objects.is_array()) top.fail("/objects", "expected a list of objects");
  // Objects from an include are named by the included file and their place in it.
  const bool known = data.origins.size() == objects.size();
  for (std::size_t i = 0; i < objects.size(); ++i)
    createObject(engine, known ? Reader{data.origins[i].file} : top, objects[i],
                 known ? data.origins[i].where : "/objects/" + std::to_string(i), nullptr,
                 collection, pending);
  // New objects are added at the end of the order, so those from before on are this scene's,
  // children included.
  for (std::size_t i = before; i < engine.world().order().size(); ++i)
    created.push_back(engine.world().order()[i]);

  // Looks among this scene's objects first, so they win over a kept one of the same name; among
  // equals the earliest made wins, active or not. An unknown name gives an empty id, left to
  // assign to accept or refuse.
  NameResolver resolve = [&](const std::string& n) -> ObjectId {
    for (ObjectId id : created)
      if (SceneObject* o = engine.get(id); o && o->name() == n) return id;
    SceneObject* kept = engine.find(n);  // an object kept from an earlier scene
    return kept ? kept->id() : ObjectId{};
  };

  // Wires are collected here and checked after the loop, since the target's behaviours may not be
  // attached yet when the wire is found.
  struct Wire {
    Wiring wire;
    const std::string* file;
    std::string where;
  };
  std::vector<Wire> wiring;
  for (const Pending& p : pending) {
    const Reader r{*p.file};
    if (!p.behaviours->is_array()) r.fail(p.where, "expected a list of behaviours");
    for (std::size_t i = 0; i < p.behaviours->size(); ++i) {
      const std::string w = p.where + "/" + std::to_string(i);
      const json& bj = (*p.behaviours)[i];
      std::string cls;
      const json* fields = nullptr;
      if (bj.is_string()) {
        cls = bj.get<std::string>();
      } else {
        r.object(bj, w);
        r.allowOnly(bj, w, {"class", "fields"});
        if (!bj.contains("class")) r.fail(w, "a behaviour needs a \"class\"");
        cls = r.string(bj["class"], w + "/class");
        if (bj.contains("fields")) fields = &r.object(bj["fields"], w + "/fields");
      }
      auto b = registry.make(cls);
      if (!b) r.fail(w + "/class", "no behaviour class \"" + cls + "\"");
      if (fields)
        for (auto& [key, value] : fields->items()) {
          const Field* f = b->findField(key);
          if (!f) r.fail(w + "/fields/" + key, cls + " has no field \"" + key + "\"");
          if (auto err = f->assign(*b, toFieldValue(r, value, w + "/fields/" + key), resolve))
            r.fail(w + "/fields/" + key, *err);
        }
      std::vector<Wiring> wires;
      // Asked after the fields are set, since targets can come from them, and before b is moved
      // into the object.
      b->wiring(wires);
      for (auto& wire : wires) wiring.push_back({wire, p.file, w});
      SceneObject* o = engine.get(p.id);
      o->attach(std::move(b));
    }
  }
  // Buttons and other wiring must name members that some behaviour of the target has.
  for (auto& [wire, file, where] : wiring) {
    SceneObject* target = engine.get(wire.target);
    if (!target) continue;
    bool ok = false;
    // A member without a parameter fits either sort of wire; one that takes an int needs a wire
    // that carries one. So a wire with an int may call f(int) or f(), one without only f().
    for (auto& b : target->behaviours())
      if (const Callable* c = b->findCall(wire.member); c && (!c->takesInt || wire.withInt))
        ok = true;
    if (!ok)
      Reader{*file}.fail(where, "\"" + target->name() + "\" has no behaviour with a member " +
                                    wire.member +
                                    (wire.withInt ? "(int) or " + wire.member + "()" : "()"));
  }
  // Sounds and particles that start by themselves.
  for (ObjectId id : created) {
    // This comes after the behaviours are attached, so an object that is gone or inactive by now
    // is skipped. Only created is walked, so objects kept from an earlier scene don't start over.
    SceneObject* o = engine.get(id);
    if (!o || !o->activeInHierarchy()) continue;
    if (o->audio && o->audio->playOnAwake) o->playAudio();
    if (o->particles && o->particles->playOnAwake) o->playParticles();
  }
}

}  // namespace pw
