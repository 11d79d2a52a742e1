// Reading a scene: its file, kits and includes, the objects and their parents, every error
// naming the file and the place in it. Long, as each place is known only where the JSON is
// walked; the components have their own readers (component_readers.cpp).
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/scene/component_readers.h"
#include "platform/scene/data_reader.h"
#include "platform/scene/scene_data_error.h"

namespace pw {
namespace {

using nlohmann::json;

// Line and column of a byte offset, which read better than the offset alone.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i, ++col)
    if (text[i] == '\n') ++line, col = 0;
  return "line " + std::to_string(line) + " column " + std::to_string(col);
}

// Builds the document as nlohmann's own parser does, without recursion, refusing nesting
// deeper than kMaxDataDepth before it is built and naming the place of a number that does
// not fit a double.
class DocumentBuilder {
 public:
  DocumentBuilder(const std::string& file, const std::string& text) : file_(file), text_(text) {}
  json root;

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(json::number_integer_t v) { return put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return put(v); }
  bool number_float(json::number_float_t v, const std::string&) { return put(v); }
  bool string(std::string& v) { return put(std::move(v)); }
  bool binary(json::binary_t&) { fail(pointer(), "binary values are not JSON"); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool key(std::string& k) {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t byte, const std::string& token,
                   const nlohmann::detail::exception& e) {
    if (e.id == 406)  // a number beyond the range of a double, such as 1e400
      fail(pointer() + ", " + lineAndColumn(text_, byte),
           "the number " + token + " is out of range");
    fail(lineAndColumn(text_, byte) + " (byte " + std::to_string(byte) + ")", "not valid JSON");
  }

 private:
  struct Level {
    json* value;
    std::string key;  // of the next member, in an object
  };

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneDataError(file_, where, what);
  }
  // Where the next value goes.
  std::string pointer() const {
    std::string p;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const json& v = *stack_[i].value;
      const bool last = i + 1 == stack_.size();
      if (v.is_array())
        p += "/" + std::to_string(last ? v.size() : v.size() - 1);
      else
        p += "/" + pointerToken(stack_[i].key);
    }
    return p.empty() ? "/" : p;
  }
  json* place(json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    json& top = *stack_.back().value;
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    json& slot = top[stack_.back().key];
    slot = std::move(v);
    return &slot;
  }
  bool put(json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(json&& v) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxDataDepth))
      fail(pointer(), "nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
    stack_.push_back({place(std::move(v)), {}});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  const std::string& file_;
  const std::string& text_;
  std::vector<Level> stack_;
};

}  // namespace

json readDataFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw SceneDataError(file, "", "cannot open: no such file");
  if (!std::filesystem::is_regular_file(status))
    throw SceneDataError(file, "", "cannot open: not a regular file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxDataFileBytes)
    throw SceneDataError(
        file, "", "cannot open: larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneDataError(file, "", "cannot open the file");
  std::string text(size, '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.peek() != std::char_traits<char>::eof())  // it grew while being read
    throw SceneDataError(file, "", "cannot open: the file changed while it was read");
  DocumentBuilder builder(file, text);
  json::sax_parse(text, &builder);
  return std::move(builder.root);
}

namespace {

// The top of a scene file or of an included one.
void readTop(const Reader& r, const json& j) {
  r.object(j, "/");
  r.allowOnly(j, "", {"scene", "include", "objects", "collection"});
  if (j.contains("scene")) r.string(j["scene"], "/scene");
}

struct Pending {
  ObjectId id;
  const json* behaviours;
  const std::string* file;
  std::string where;
};

// What creating a scene's objects leaves to do once all of them exist.
struct Built {
  std::vector<Pending> behaviours;
  struct Link {
    ObjectId child, parent;
    std::size_t depth;
  };
  std::vector<Link> links;
  std::vector<ObjectId> kept;
};

void createObject(Engine& engine, const Reader& r, const json& item, std::string& w,
                  ObjectId parent, std::size_t depth, SceneChecks& checks, Built& out);

// `where` is the list's place; it grows by each item's index and is restored, so a deep
// chain of children keeps one copy of its path instead of one per level.
void createObjects(Engine& engine, const Reader& r, const json& list, std::string& where,
                   ObjectId parent, std::size_t depth, SceneChecks& checks, Built& out) {
  if (!list.is_array()) r.fail(where, "expected a list of objects");
  const std::size_t length = where.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    where += "/" + std::to_string(i);
    createObject(engine, r, list[i], where, parent, depth, checks, out);
    where.resize(length);
  }
}

// Each object is made while it has no parent and no children, so setting it inactive
// touches nothing else; its parent is set later (see linkParents).
void createObject(Engine& engine, const Reader& r, const json& item, std::string& w,
                  ObjectId parent, std::size_t depth, SceneChecks& checks, Built& out) {
  const json& j = r.object(item, w);
  r.allowOnly(j, w, {"name", "active", "behaviours", "children", "keep"}, isComponent);
  if (!j.contains("name")) r.fail(w, "an object needs a \"name\"");
  SceneObject& o = engine.create(r.string(j["name"], w + "/name"));
  const ObjectId id = o.id();
  if (parent) out.links.push_back({id, parent, depth});
  if (j.contains("active")) o.setActive(r.flag(j["active"], w + "/active"));
  if (j.contains("keep") && r.flag(j["keep"], w + "/keep")) out.kept.push_back(id);
  readComponents(engine, r, o, j, w, checks);
  if (j.contains("behaviours"))
    out.behaviours.push_back({id, &j["behaviours"], &r.file, w + "/behaviours"});
  if (j.contains("children")) {
    const std::size_t length = w.size();
    w += "/children";
    createObjects(engine, r, j["children"], w, id, depth + 1, checks, out);
    w.resize(length);
  }
}

// Sets every parent, deepest first: each parent is still at the top when its children join
// it, so a join looks at no chain of parents and a deep chain costs no more per object than
// a flat list. Within one parent the children keep their order.
void linkParents(Engine& engine, Built& built) {
  std::stable_sort(built.links.begin(), built.links.end(),
                   [](const Built::Link& a, const Built::Link& b) { return a.depth > b.depth; });
  for (const Built::Link& l : built.links)
    engine.get(l.child)->setParent(engine.get(l.parent), false);
  for (ObjectId id : built.kept) engine.get(id)->keepAcrossLoads();
}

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

// Replaces every string "${key}" by its value (text, a number, a list), through the whole
// included document; a "${key:fallback}" not given a value takes the fallback, read as a
// value where it reads as one ("[6.5, -2.7]") and as text otherwise.
void substitute(json& doc, const std::map<std::string, json>& with) {
  std::vector<json*> todo{&doc};
  while (!todo.empty()) {
    json& j = *todo.back();
    todo.pop_back();
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if (s.size() > 3 && s.front() == '$' && s[1] == '{' && s.back() == '}') {
        const std::string inner = s.substr(2, s.size() - 3);
        const std::size_t colon = inner.find(':');
        if (auto it = with.find(inner.substr(0, colon)); it != with.end()) {
          j = it->second;
        } else if (colon != std::string::npos) {
          const std::string fallback = inner.substr(colon + 1);
          json v = json::parse(fallback, nullptr, false);
          j = v.is_discarded() ? json(fallback) : std::move(v);
        }
      }
    } else if (j.is_structured()) {
      for (auto& e : j) todo.push_back(&e);
    }
  }
}

// "include": shared object lists (the station kit, the exit dialog) placed before the
// scene's own objects; {"file": F, "with": {"key": "value"}} fills in "${key}" strings.
// Notes where every object of the merged list was written. `included` counts the files
// read for the scene so far, over every level.
void expandIncludes(const std::filesystem::path& root, SceneData& d, int depth, int& included) {
  Reader r{d.file};
  if (!d.json["objects"].is_array()) r.fail("/objects", "expected a list of objects");
  json objects = json::array();
  std::vector<SceneData::Origin> origins;
  const json noIncludes = json::array();
  const json& list = d.json.contains("include") ? d.json["include"] : noIncludes;
  if (!list.is_array()) r.fail("/include", "expected a list of files");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string w = "/include/" + std::to_string(i);
    std::string file;
    std::map<std::string, json> with;
    if (list[i].is_string()) {
      file = list[i].get<std::string>();
    } else {
      r.object(list[i], w);
      r.allowOnly(list[i], w, {"file", "with"});
      if (!list[i].contains("file")) r.fail(w, "an include needs a \"file\"");
      file = r.string(list[i]["file"], w + "/file");
      if (list[i].contains("with"))
        for (auto& [k, v] : r.object(list[i]["with"], w + "/with").items()) with[k] = v;
    }
    if (file.find("..") != std::string::npos || file.empty() || file[0] == '/' || file.size() < 6 ||
        file.substr(file.size() - 5) != ".json")
      r.fail(w, "includes name a .json file inside the scene folder");
    if (depth > 4) r.fail(w, "includes nested too deeply");
    if (++included > kMaxIncludes)
      r.fail(w, "more than " + std::to_string(kMaxIncludes) + " included files in one scene");
    SceneData inc;
    inc.file = (root / file).string();
    {
      std::error_code ec;
      if (!std::filesystem::exists(root / file, ec)) r.fail(w, "cannot open " + file);
    }
    inc.json = readDataFile(root / file);
    Reader ir{inc.file};
    readTop(ir, inc.json);
    if (!inc.json.contains("objects") || !inc.json["objects"].is_array())
      ir.fail("/", "an included file needs \"objects\"");
    expandIncludes(root, inc, depth + 1, included);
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
  if (name.empty()) throw SceneDataError(name, "", "not a scene name");
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      throw SceneDataError(name, "", "not a scene name");
  const std::filesystem::path path = root / (name + ".json");
  SceneData d;
  d.file = path.string();
  {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
      throw SceneDataError(d.file, "", "cannot open the scene file");
  }
  d.json = readDataFile(path);
  Reader r{d.file};
  readTop(r, d.json);
  if (!d.json.contains("objects")) r.fail("/", "a scene needs \"objects\"");
  int included = 0;
  expandIncludes(root, d, 0, included);
  return d;
}

namespace {

// The objects with their components and parents; their behaviours are left in `behaviours`.
std::vector<ObjectId> createAll(Engine& engine, const SceneData& data,
                                std::vector<Pending>& behaviours) {
  const Reader top{data.file};
  const json& j = data.json;
  SceneChecks checks;
  checks.collection = j.contains("collection") ? top.string(j["collection"], "/collection") : "";
  checks.pictures = !engine.sprites().all().empty();
  {
    std::error_code ec;
    if (std::filesystem::is_directory(engine.sceneRoot() / "sounds", ec))
      checks.sounds = engine.sceneRoot() / "sounds";
  }
  Built built;
  std::vector<ObjectId> created;
  const std::size_t before = engine.world().order().size();
  const json& objects = j["objects"];
  if (!objects.is_array()) top.fail("/objects", "expected a list of objects");
  // Objects from an include are named by the included file and their place in it.
  const bool known = data.origins.size() == objects.size();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::string where = known ? data.origins[i].where : "/objects/" + std::to_string(i);
    createObject(engine, known ? Reader{data.origins[i].file} : top, objects[i], where, {}, 0,
                 checks, built);
  }
  linkParents(engine, built);
  for (std::size_t i = before; i < engine.world().order().size(); ++i)
    created.push_back(engine.world().order()[i]);
  behaviours = std::move(built.behaviours);
  return created;
}

}  // namespace

namespace {

void collectAudio(const Reader& r, const json& item, const std::string& w, SceneChecks& checks,
                  std::vector<AudioSource>& out) {
  const json& j = r.object(item, w);
  if (j.contains("audio")) out.push_back(readAudioSource(r, j["audio"], w + "/audio", checks));
  if (!j.contains("children")) return;
  const json& children = j["children"];
  if (!children.is_array()) r.fail(w + "/children", "expected a list of objects");
  for (std::size_t i = 0; i < children.size(); ++i)
    collectAudio(r, children[i], w + "/children/" + std::to_string(i), checks, out);
}

}  // namespace

std::vector<AudioSource> audioSources(const SceneData& data) {
  const Reader top{data.file};
  const json& objects = data.json["objects"];
  if (!objects.is_array()) top.fail("/objects", "expected a list of objects");
  SceneChecks unchecked;
  std::vector<AudioSource> out;
  const bool known = data.origins.size() == objects.size();
  for (std::size_t i = 0; i < objects.size(); ++i)
    collectAudio(known ? Reader{data.origins[i].file} : top, objects[i],
                 known ? data.origins[i].where : "/objects/" + std::to_string(i), unchecked, out);
  return out;
}

std::vector<ObjectId> createSceneObjects(Engine& engine, const SceneData& data) {
  std::vector<Pending> behaviours;
  return createAll(engine, data, behaviours);
}

void instantiate(Engine& engine, const BehaviourRegistry& registry, const SceneData& data) {
  std::vector<Pending> pending;
  const std::vector<ObjectId> created = createAll(engine, data, pending);

  NameResolver resolve = [&](const std::string& n) -> ObjectId {
    for (ObjectId id : created)
      if (SceneObject* o = engine.get(id); o && o->name() == n) return id;
    SceneObject* kept = engine.find(n);  // an object kept from an earlier scene
    return kept ? kept->id() : ObjectId{};
  };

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
          const std::string fw = w + "/fields/" + pointerToken(key);
          if (!f) r.fail(fw, cls + " has no field \"" + key + "\"");
          if (auto err = f->assign(*b, toFieldValue(r, value, fw), resolve)) r.fail(fw, *err);
        }
      std::vector<Wiring> wires;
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
    for (auto& b : target->behaviours())
      if (const Callable* c = b->findCall(wire.member); c && (!c->takesInt || wire.withInt))
        ok = true;
    if (!ok)
      Reader{*file}.fail(where, "\"" + target->name() + "\" has no behaviour with a member " +
                                    wire.member +
                                    (wire.withInt ? "(int) or " + wire.member + "()" : "()"));
  }
  // Sounds and particles that start by themselves. Parents come before their children in
  // `created`, so each object's activity builds on its parent's instead of climbing the chain.
  std::unordered_map<ObjectId, bool> live;
  for (ObjectId id : created) {
    SceneObject* o = engine.get(id);
    if (!o) continue;
    const SceneObject* p = o->parent();
    bool on = o->activeSelf();
    if (on && p) {
      auto known = live.find(p->id());
      on = known != live.end() ? known->second : p->activeInHierarchy();
    }
    live[id] = on;
    if (!on) continue;
    if (o->audio && o->audio->playOnAwake) o->playAudio();
    if (o->particles && o->particles->playOnAwake) o->playParticles();
  }
}

}  // namespace pw
