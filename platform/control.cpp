/*
 * Turns one line of text into engine calls and one line of JSON. handle() splits the line at white
 * space, chooses a branch by its first word, and then either reads engine state at once or sets
 * the pointer and keys in the engine's Input and runs frames, so that the game sees the change
 * before the answer is built. Frames run through the callback given to the constructor. Input
 * outlives a command: a press holds through later steps and moves until a release, or the end of a
 * tap or drag, lifts it.
 */
#include "platform/control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/base/numbers.h"
#include "platform/engine.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/view.h"

namespace pw {
namespace {

using nlohmann::json;

json vec(const Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

std::vector<std::string> words(const std::string& line) {
  // White space of any length separates words, so a name that contains a space cannot be given:
  // "find Big Cat" is three words and is refused with the usage.
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A world coordinate: a plain decimal number that fits a float.
bool coordinate(const std::string& s, float& out) {
  // Parsed as a double, then narrowed with a range check. On failure out keeps its old value.
  const std::optional<double> v = parseDecimal(s);
  const std::optional<float> f = v ? checkedFloat(*v) : std::nullopt;
  if (f) out = *f;
  return f.has_value();
}

// Every answer is one line of valid JSON, also when it echoes bytes that are not UTF-8
// (they become U+FFFD).
std::string answer(const json& j) {
  // Indent -1 puts everything on one line, and a newline inside a string is escaped. The default
  // error handler would throw on a broken UTF-8 sequence instead of answering.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string error(const std::string& what) {
  return answer(json{{"error", what}});
}

// Keys up to "tweens" are present for every object, null where it has nothing to tell; audio,
// particles, animation, fill and text appear only when the object has that component. "position"
// is in world space, while scale and rotation are the object's local ones.
json describe(Engine& e, const SceneObject& o) {
  json j;
  j["name"] = o.name();
  j["active"] = o.activeInHierarchy();
  j["position"] = vec(o.worldPosition());
  j["localPosition"] = vec(o.localPosition);
  j["scale"] = vec(o.localScale);
  j["rotation"] = vec(o.localRotation);
  if (o.sprite) {
    const Color& c = o.sprite->tint;
    j["tint"] = json::array({c.r, c.g, c.b, c.a});
    j["order"] = o.sprite->sortingOrder;
    j["sprite"] = o.sprite->name.empty() ? json(nullptr) : json(o.sprite->name);
  } else {
    j["tint"] = nullptr;
    j["order"] = o.particles ? json(o.particles->sortingOrder) : json(nullptr);
    j["sprite"] = nullptr;
  }
  j["parent"] = o.parent() ? json(o.parent()->name()) : json(nullptr);
  json behaviours = json::array();
  json button = nullptr;
  for (auto& b : o.behaviours()) {
    // A removed behaviour stays in the list until the engine's next sweep, so it has to be passed
    // over here.
    if (b->removed()) continue;
    behaviours.push_back(std::string(b->className()));
    // The first behaviour with button info fills "button"; later ones show only by their class
    // names.
    if (auto info = b->buttonInfo(); info && button.is_null())
      button = {{"enabled", info->enabled},
                {"down", info->down},
                {"up", info->up},
                {"number", info->number},
                {"target", info->target}};
  }
  j["behaviours"] = behaviours;
  j["button"] = button;
  j["collider"] = o.collider.has_value();
  j["tweens"] = e.tweens().runningCount(o.id());
  if (o.audio) j["audio"] = {{"playing", o.audio->playing}, {"plays", o.audio->playCount}};
  if (o.particles)
    j["particles"] = {{"playing", o.particles->playing}, {"plays", o.particles->playCount}};
  if (o.animation)
    j["animation"] = o.animation->playing.empty() ? json(nullptr) : json(o.animation->playing);
  if (o.fill) j["fill"] = o.fill->amount;
  if (o.text) j["text"] = o.text->text;
  return j;
}

// Where a draw item shows, in world bounds; none for what shows nothing there (a sprite
// tinted invisible) and for particles, materials and texts.
std::optional<WorldRect> shownArea(const Engine& e, const DrawItem& item) {
  // The item must have an object; drawnAbove() skips items without one before it calls this.
  const SceneObject& o = *item.object;
  const Transform2D t = o.worldTransform();
  if (item.kind == DrawItem::Kind::fill) return bounds(rectQuad(t, o.fill->size));
  if (item.kind != DrawItem::Kind::sprite || o.sprite->tint.a <= 0) return std::nullopt;
  const SpriteInfo* info = e.sprites().sprite(o.sprite->collection, o.sprite->name);
  if (!info) return std::nullopt;
  return bounds(spriteQuad(t, *info));
}

// The names of what is drawn over the object's sprite, where the two meet, bottom first.
json drawnAbove(const Engine& e, const SceneObject& target) {
  const DrawList list = buildDrawList(e, {});
  json names = json::array();
  std::optional<WorldRect> own;
  for (const DrawItem& item : list.items) {
    if (!item.object) continue;
    // The list runs from bottom to top, so whatever comes before the target's own sprite lies
    // beneath it and is passed over. If that sprite is not in the list or shows nothing, own stays
    // empty and so does the answer.
    if (!own) {
      if (item.object == &target && item.kind == DrawItem::Kind::sprite) own = shownArea(e, item);
      continue;
    }
    const std::optional<WorldRect> r = shownArea(e, item);
    if (r && r->overlaps(*own)) names.push_back(item.object->name());
  }
  return names;
}

}  // namespace

// The engine is held by reference and must outlive the session. An empty shot is allowed; the shot
// command checks for it.
ControlSession::ControlSession(Engine& engine, std::function<void()> frame,
                               std::function<std::string(const std::string&)> shot)
    : engine_(engine), frame_(std::move(frame)), shot_(std::move(shot)) {}

// The conditions are asked before each frame, so a fatal error or a quit request ends a long run
// early. The time answered then shows how far the game really got.
void ControlSession::frames(int n) {
  for (int i = 0; i < n && !engine_.fatalError() && !engine_.device().quitRequested(); ++i)
    frame_();
}

std::string ControlSession::timeAnswer() const {
  return answer(json{{"t", engine_.clock().gameTime}});
}

bool readCommandLine(std::istream& in, std::string& line) {
  line.clear();
  // Reading the buffer directly bypasses the stream's own state, which is why the end is marked by
  // hand below. A last line without a newline still returns true; the call after it returns false.
  std::streambuf* from = in.rdbuf();
  bool any = false;
  for (int c; (c = from->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    // One byte past the limit is let in, so that handle() sees 65537 > 65536 and refuses the line.
    // Further bytes are read but dropped, so the next call begins at the next line.
    if (line.size() <= kMaxCommandLine) line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  return any;
}

std::string ControlSession::handle(const std::string& line) {
  if (line.size() > kMaxCommandLine)
    return error("a command line is at most " + std::to_string(kMaxCommandLine) + " bytes");
  const std::vector<std::string> w = words(line);
  if (w.empty()) return error("empty command");
  const std::string& cmd = w[0];
  Input& in = engine_.input();

  if (cmd == "step") {
    const std::optional<double> s = w.size() == 2 ? parseDecimal(w[1]) : std::nullopt;
    if (!s || *s < 0 || *s > 3600) return error("usage: step SECONDS (0 to 3600)");
    // Sixty frames make a second, rounded to the nearest frame: 0.5 runs 30, 0.01 (0.6 of a frame)
    // runs 1, and 0.005 runs none and only answers the time.
    frames(static_cast<int>(std::llround(*s * 60)));
    return timeAnswer();
  }
  if (cmd == "press" || cmd == "move") {
    float x = 0, y = 0;
    // Both numbers are checked before the pointer is touched, so a refused command leaves it where
    // it was.
    if (w.size() != 3 || !coordinate(w[1], x) || !coordinate(w[2], y))
      return error("usage: " + cmd + " X Y");
    in.pointer = {x, y};
    // A move leaves the button as it is: after a press it drags, otherwise the pointer only
    // travels.
    if (cmd == "press") in.pointerDown = true;
    frames(1);
    return timeAnswer();
  }
  if (cmd == "release") {
    if (w.size() != 1) return error("usage: release");
    in.pointerDown = false;
    frames(1);
    return timeAnswer();
  }
  if (cmd == "tap") {
    if (w.size() != 2) return error("usage: tap NAME");
    SceneObject* o = engine_.find(w[1]);
    if (!o) return error("no object " + w[1]);
    // Down and up need a frame each, because the engine finds presses and releases by comparing
    // with the frame before. The press goes to whatever the engine picks at this point, which is
    // another object if one lies in front.
    in.pointer = touchPoint(*o);
    in.pointerDown = true;
    frames(1);
    in.pointerDown = false;
    frames(1);
    return timeAnswer();
  }
  if (cmd == "drag") {
    Vec2 to;
    float x = 0, y = 0;
    if (w.size() == 4 && w[2] == "to") {
      SceneObject* t = engine_.find(w[3]);
      if (!t) return error("no object " + w[3]);
      // Read once, before the finger goes down; a target that moves during the drag is not
      // followed.
      to = {t->worldPosition().x, t->worldPosition().y};
    } else if (w.size() == 5 && w[2] == "to" && coordinate(w[3], x) && coordinate(w[4], y)) {
      to = {x, y};
    } else {
      return error("usage: drag NAME to NAME | drag NAME to X Y");
    }
    SceneObject* o = engine_.find(w[1]);
    if (!o) return error("no object " + w[1]);
    // Held by its touch area, the object itself ends on the target.
    const Vec2 from = touchPoint(*o);
    // For an object at x = 2 touched at 2.5 and sent to 6, the finger goes to 6 + 2.5 - 2 = 6.5,
    // keeping its half unit of offset.
    to = {to.x + from.x - o->worldPosition().x, to.y + from.y - o->worldPosition().y};
    in.pointer = from;
    in.pointerDown = true;
    frames(1);
    constexpr int kSteps = 20;  // a third of a second of finger movement
    // The press had its own frame, since the engine delivers drags only in frames after it.
    // Counting from 1 makes the last step f = 1, so the finger is on the target before it lifts.
    for (int i = 1; i <= kSteps; ++i) {
      const float f = static_cast<float>(i) / kSteps;
      in.pointer = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      frames(1);
    }
    in.pointerDown = false;
    frames(1);
    return timeAnswer();
  }
  if (cmd == "until") {
    // Steps until the named scene has opened: its objects exist and have started, as
    // right after a launch into it. At most two minutes of game time.
    if (w.size() != 3 || w[1] != "scene") return error("usage: until scene NAME");
    for (int i = 0; i < 120 * 60 && engine_.sceneName() != w[2] && !engine_.fatalError() &&
                    !engine_.device().quitRequested();
         ++i)
      frames(1);
    // The loop also ends on a fatal error, a quit request or the time limit, so the name is
    // compared again. A scene already open succeeds without running a frame.
    if (engine_.sceneName() != w[2]) return error("scene " + w[2] + " did not open");
    return timeAnswer();
  }
  if (cmd == "key") {
    // The keys as the window receives them, each down for one frame: the focus's, and the
    // digits (the number row's and the keypad's alike) that a parent types at the gate.
    if (w.size() == 2 && (w[1] == "back" || w[1] == "Escape")) {
      // Back is a held state, so it is cleared after its frame and given no second one; the
      // frame's work is done before the answer.
      in.backHeld = true;
      frames(1);
      in.backHeld = false;
      return timeAnswer();
    }
    const bool digit = w.size() == 2 && w[1].size() == 1 && w[1][0] >= '0' && w[1][0] <= '9';
    if (w.size() != 2 ||
        (!digit && std::find(Focus::kKeys.begin(), Focus::kKeys.end(), w[1]) == Focus::kKeys.end()))
      return error(
          "usage: key back|Escape|Tab|Shift+Tab|Return|space|Left|Right|Up|Down|Cancel|0-9");
    in.key = w[1];
    frames(1);
    return timeAnswer();
  }
  if (cmd == "focus") {
    if (w.size() != 1) return error("usage: focus");
    // Nothing focused or held reads as null, so both keys are in each answer.
    auto name = [](const std::optional<std::string>& n) { return n ? json(*n) : json(nullptr); };
    return answer(json{{"focus", name(engine_.focus().focusedName(engine_))},
                       {"held", name(engine_.focus().heldName(engine_))}});
  }
  if (cmd == "scene") {
    if (w.size() != 1) return error("usage: scene");
    return answer(json{{"scene", engine_.sceneName()}, {"index", engine_.sceneIndex()}});
  }
  if (cmd == "objects") {
    json list = json::array();
    // Inactive objects are listed too. Those waiting for the sweep are left out, as they are
    // already on their way out of the world.
    for (ObjectId id : engine_.world().order())
      if (SceneObject* o = engine_.get(id); o && !o->pendingDestroy())
        list.push_back({{"name", o->name()}, {"active", o->activeInHierarchy()}});
    return answer(json{{"objects", list}});
  }
  if (cmd == "find") {
    if (w.size() != 2) return error("usage: find NAME");
    SceneObject* o = engine_.find(w[1]);
    if (!o) return error("no object " + w[1]);
    return answer(describe(engine_, *o));
  }
  if (cmd == "above") {
    if (w.size() != 2) return error("usage: above NAME");
    SceneObject* o = engine_.find(w[1]);
    if (!o || !o->sprite) return error("no sprite " + w[1]);
    return answer(json{{"above", drawnAbove(engine_, *o)}});
  }
  if (cmd == "log") {
    json lines = json::array();
    for (auto& l : engine_.log().take()) lines.push_back({{"t", l.t}, {"text", l.text}});
    return answer(json{{"lines", lines}});
  }
  if (cmd == "ads") {
    json calls = json::array();
    // With another ad service installed there is no local one, and the answer is an empty list
    // rather than an error.
    if (LocalAds* ads = engine_.localAds())
      for (auto& c : ads->take()) calls.push_back({{"t", c.t}, {"call", c.call}});
    return answer(json{{"calls", calls}});
  }
  if (cmd == "prefs") {
    // The game's two keys and the parents' three.
    static constexpr std::array<std::string_view, 6> kKeys{
        "FirstTimeGamePlay", "ConsentSet", "Mute", "NoMusic", "Kiosk", "Scan"};
    Prefs& p = engine_.prefs();
    if (w.size() == 1) {
      json all = json::object();
      for (std::string_view k : kKeys) all[std::string(k)] = p.getInt(std::string(k));
      return answer(all);
    }
    // A whole number in int's range; a fraction is refused rather than cut off.
    const std::optional<std::int64_t> n =
        w.size() == 4 ? parseWholeNumber(w[3], std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max())
                      : std::nullopt;
    // Only the listed keys can be written, spelled exactly so. With a word missing, n is empty and
    // the usage is answered.
    if (w.size() != 4 || w[1] != "set" || !n ||
        std::find(kKeys.begin(), kKeys.end(), w[2]) == kKeys.end())
      return error(
          "usage: prefs | prefs set FirstTimeGamePlay|ConsentSet|Mute|NoMusic|Kiosk|Scan N (a "
          "whole number)");
    // The answer is what is stored: a failed write leaves the old value in use.
    if (!p.setInt(w[2], static_cast<int>(*n))) return error(p.writeError());
    return answer(json{{w[2], p.getInt(w[2])}});
  }
  if (cmd == "where") {
    // Where a finger presses the object: its touch area's centre, for tests that press
    // real pointers.
    if (w.size() != 2) return error("usage: where NAME");
    SceneObject* o = engine_.find(w[1]);
    if (!o) return error("no object " + w[1]);
    Vec2 at = touchPoint(*o);
    if (toPixels_) {
      at = toPixels_(at);
    } else {
      // The picture is centred on the main camera and takes its full height, twice halfHeight: 5
      // is passed as 10. Without a camera the view's defaults apply.
      const SceneObject* cam = engine_.mainCamera();
      const View view = cam ? View(1280, 720, {cam->worldPosition().x, cam->worldPosition().y},
                                   2 * cam->camera->halfHeight)
                            : View(1280, 720);
      at = view.toScreen(at);
    }
    return answer(json{{"x", at.x}, {"y", at.y}});
  }
  if (cmd == "shot") {
    if (w.size() != 2) return error("usage: shot FILE");
    // Calling an empty std::function would throw, so a session without screenshots answers with an
    // error.
    if (!shot_) return error("screenshots need the window front end");
    std::string err = shot_(w[1]);
    if (!err.empty()) return error(err);
    return answer(json{{"shot", w[1]}});
  }
  if (cmd == "quit") {
    if (w.size() != 1) return error("usage: quit");
    // Only sets the flag and runs no frame; whoever reads the commands asks quitRequested() after
    // passing on this answer.
    quit_ = true;
    return timeAnswer();
  }
  return error("unknown command " + cmd);
}

}  // namespace pw
