#include "stations/assembly_rules.h"

#include <string>

#include "drag/dg.h"
#include "frame/game_manager.h"
#include "frame/numbered.h"
#include "platform/engine.h"
#include "stations/s6.h"
#include "stations/s7.h"
#include "stations/s8.h"
#include "stations/s9.h"

// Each chain of && stops at the first object that is missing, and so ends the handler.
namespace {

// The number n when the own object is stem + n with n from 1 to last, else 0.
int ownNumber(const dg& d, std::string_view stem, int last) {
  for (int i = 1; i <= last; ++i)
    if (d.ownIs(numbered(stem, i))) return i;
  return 0;
}

// The parts "item1".."itemN" onto their targets "hint1".."hintN", strictly in order, and the
// machine, which shows the spot arrows while it is held.
class PartRules : public DragRules {
 public:
  struct Station {
    int parts;
    std::string* name;
    std::string* hintname;
    std::string_view controller;  // the object carrying the station's controller
    bool turnsTarget;             // Scene8: a fitted part spins into place
  };
  explicit PartRules(Station s) : s_(s) {}

  void press(dg& d) const override {
    if (const int i = ownNumber(d, "item", s_.parts)) {
      d.orderOwn(50);
      if (d.tint("Arrow", 0) && d.tint(numbered("hint", i), 0.5f))
        *s_.hintname = numbered("hint", i);
    } else if (d.ownIs("machine")) {
      d.orderOwn(50);
      if (!d.tint("Arrow", 0)) return;
      for (int j = 1; j <= s_.parts; ++j)
        if (!d.tint(numbered("Arrow", j), 1)) return;
    }
  }

  // Only the part in play drops, on the first frame it lies over its target.
  void drag(dg& d) const override {
    const std::string& name = *s_.name;
    if (name.empty() || !d.ownIs(name)) return;
    pw::SceneObject* part = d.named(name);
    pw::SceneObject* target = d.named(*s_.hintname);
    if (!part || !target || !inDropWindow(part->worldPosition(), target->worldPosition())) return;
    d.tint(name, 0);
    d.tint(*s_.hintname, 1);
    d.lock();
    if (s_.turnsTarget)
      d.game().tweens().start(
          pw::TweenRequest::rotate(target->id()).z(-180).time(0.5f).ease(pw::Ease::linear));
    if (pw::SceneObject* scene = d.named(s_.controller))
      if (auto* station = scene->behaviour<AssemblyStation>()) station->itemmove();
  }

  // A part onto its own target; the machine onto every spot not drilled yet.
  void dropPlaces(const dg& d, std::vector<pw::DropPlace>& out) const override {
    if (const int i = ownNumber(d, "item", s_.parts)) {
      addPlace(d, numbered("hint", i), out);
    } else if (d.ownIs("machine")) {
      for (int j = 1; j <= s_.parts; ++j)
        if (const pw::SceneObject* spot = d.named(numbered("hint", j)); spot && spot->collider)
          addPlace(d, numbered("hint", j), out);
    }
  }

  void release(dg& d) const override {
    if (const int i = ownNumber(d, "item", s_.parts)) {
      d.restore();
      d.tint("Arrow", 1) && d.tint(numbered("hint", i), 0);
    } else if (d.ownIs("machine")) {
      if (!d.tint("Arrow", 1)) return;
      d.restore();
      for (int j = 1; j <= s_.parts; ++j)
        if (!d.tint(numbered("Arrow", j), 0)) return;
    }
  }

 private:
  Station s_;
};

// Scene8 adds the puzzle: pieces "d1".."d8" onto slots "g1".."g8", only the piece numbered
// like the count, from 8 down; the slot due shows while any piece is held.
class PuzzleStationRules final : public PartRules {
 public:
  PuzzleStationRules() : PartRules({3, &s8::name, &s8::hintname, "Scene8", true}) {}

  void press(dg& d) const override {
    PartRules::press(d);
    if (!ownNumber(d, "d", kPieces)) return;
    d.orderOwn(350);
    if (d.tint(numbered("g", s8::minicounter), 0.5f)) d.game().tweens().pauseAll(d.own()->id());
  }

  void drag(dg& d) const override {
    PartRules::drag(d);
    const int m = s8::minicounter;
    if (m < 1 || !d.ownIs(numbered("d", m))) return;
    pw::SceneObject* piece = d.own();
    pw::SceneObject* slot = d.named(numbered("g", m));
    if (!slot || !inDropWindow(piece->worldPosition(), slot->worldPosition())) return;
    d.tint(numbered("d", m), 0);
    d.tint(numbered("g", m), 1);
    pw::SceneObject* sound = d.named(numbered("sound", m));
    if (!sound) return;
    sound->playAudio();
    pw::SceneObject* sparkle = d.named("fixpar9");
    if (!sparkle) return;
    sparkle->playParticles();
    d.lock();
    if (--s8::minicounter != 0) return;
    GameManager::Instance().minigame = true;
    if (pw::SceneObject* scene = d.named("Scene8"))
      if (s8* station = scene->behaviour<s8>()) station->handle();
  }

  void dropPlaces(const dg& d, std::vector<pw::DropPlace>& out) const override {
    PartRules::dropPlaces(d, out);
    if (const int i = ownNumber(d, "d", kPieces)) addPlace(d, numbered("g", i), out);
  }

  void release(dg& d) const override {
    PartRules::release(d);
    if (!ownNumber(d, "d", kPieces)) return;
    d.orderOwn(d.Sortorder);
    if (!d.tint(numbered("g", s8::minicounter), 0)) return;
    d.own()->localPosition = d.myPos;
    d.game().tweens().resumeAll(d.own()->id());
  }

 private:
  static constexpr int kPieces = 8;
};

}  // namespace

const DragRules& scene6Rules() {
  static const PartRules kRules({2, &s6::name, &s6::hintname, "Scene6", false});
  return kRules;
}
const DragRules& scene7Rules() {
  static const PartRules kRules({3, &s7::name, &s7::hintname, "Scene7", false});
  return kRules;
}
const DragRules& scene8Rules() {
  static const PuzzleStationRules kRules;
  return kRules;
}
const DragRules& scene9Rules() {
  static const PartRules kRules({3, &s9::name, &s9::hintname, "Scene9", false});
  return kRules;
}
