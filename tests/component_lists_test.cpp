// The particle field and the contact pass walk the world's lists of emitters and
// colliders, not every object: whatever happens to an emitter or a trigger mid-scene, the
// lists must not lose it, keep it past its end, or leave it where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixture.h"

namespace {

// Counts the contact calls a collider is given.
class ContactCounter final : public pw::Behaviour {
  PW_BEHAVIOUR(ContactCounter, pw::Behaviour)
 public:
  int calls = 0;
  void onContactStay(const std::string&, const std::string&) override { ++calls; }
};

// A running scene with a still collider at the origin, and the subject: an emitter of
// sparks, or a trigger, that the case makes and changes.
struct Scene {
  explicit Scene(bool emitter) : emitter(emitter) {
    stage.start("");
    pw::SceneObject& spot = stage.engine->create("spot");
    spot.collider = pw::BoxCollider{.size = {1, 1, 1}, .center = {}};
    counter = spot.addBehaviour<ContactCounter>();
    stage.run(0.2);
  }
  pw::Engine& engine() { return *stage.engine; }
  pw::SceneObject& object(const char* name = "subject", bool active = true) {
    pw::SceneObject& o = engine().create(name);
    o.setActive(active);
    subject = o.id();
    return o;
  }
  void give(pw::SceneObject& o) {
    if (emitter) {
      o.particles = pw::ParticleSystem{.preset = "molten sparks"};
      o.playParticles();
    } else {
      o.collider = pw::BoxCollider{.size = {1, 1, 1}, .center = {}, .trigger = true};
    }
  }
  pw::SceneObject& make(const char* name = "subject", bool active = true) {
    pw::SceneObject& o = object(name, active);
    give(o);
    return o;
  }
  pw::SceneObject* get() { return engine().get(subject); }
  // Plays on, then tells whether the subject acted over the last half second: sparks
  // made in it, each where the subject now is, or contacts with the collider.
  bool actsFromNowOn() {
    counter->calls = 0;
    stage.run(1);  // sparks of before live at most 0.9 s
    if (!emitter) return counter->calls > 0;
    int fresh = 0;
    for (const pw::Particle& p : stage.particles.particles()) {
      if (p.emitter != subject || p.age > 0.1f) continue;
      ++fresh;
      const pw::Vec3 at = get()->worldPosition();
      EXPECT_LT(std::hypot(p.position.x - at.x, p.position.y - at.y), 0.5f)
          << "a spark is made where its emitter is";
    }
    return fresh > 0;
  }

  pwtest::Stage stage;
  bool emitter;
  ContactCounter* counter = nullptr;
  pw::ObjectId subject;
};

struct Case {
  const char* what;
  std::function<void(Scene&)> before, change;
  bool acts;
};

TEST(ComponentLists, EmittersAndTriggersActExactlyWhileTheyShould) {
  const auto nothing = [](Scene&) {};
  const Case cases[] = {
      {"made mid-scene", nothing, [](Scene& s) { s.make(); }, true},
      {"given its component mid-scene", [](Scene& s) { s.object(); },
       [](Scene& s) { s.give(*s.get()); }, true},
      {"made inactive, activated late", [](Scene& s) { s.make("subject", false); },
       [](Scene& s) { s.get()->setActive(true); }, true},
      {"made inactive, never activated", [](Scene& s) { s.make("subject", false); }, nothing,
       false},
      {"deactivated", [](Scene& s) { s.make(); }, [](Scene& s) { s.get()->setActive(false); },
       false},
      {"its parent deactivated",
       [](Scene& s) {
         pw::SceneObject& parent = s.engine().create("parent");
         s.make().setParent(&parent);
       },
       [](Scene& s) { s.engine().find("parent")->setActive(false); }, false},
      {"destroyed", [](Scene& s) { s.make(); }, [](Scene& s) { s.get()->destroy(); }, false},
      {"destroyed, and another made in its place",
       [](Scene& s) {
         s.make("old");
         s.get()->destroy();
         s.stage.run(0.1);
       },
       [](Scene& s) { s.make(); }, true},
      {"its component removed", [](Scene& s) { s.make(); },
       [](Scene& s) {
         if (s.emitter)
           s.get()->particles.reset();
         else
           s.get()->collider.reset();
       },
       false},
      {"moved under an inactive parent", [](Scene& s) { s.make(); },
       [](Scene& s) {
         pw::SceneObject& parent = s.engine().create("parent");
         parent.setActive(false);
         s.get()->setParent(&parent);
       },
       false},
      {"moved from a far parent to one at the collider",
       [](Scene& s) {
         pw::SceneObject& far = s.engine().create("far");
         far.localPosition = {4, 0, 0};
         s.engine().create("near").localPosition = {0.3f, 0, 0};
         s.make().setParent(&far, false);
       },
       [](Scene& s) { s.get()->setParent(s.engine().find("near"), false); }, true},
  };
  for (bool emitter : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(emitter ? "an emitter " : "a trigger ") + c.what);
      Scene s(emitter);
      c.before(s);
      s.stage.run(0.3);
      c.change(s);
      EXPECT_EQ(s.actsFromNowOn(), c.acts);
    }
  }
}

// Before its move, under the far parent, the trigger touches nothing: the move is what
// brings it to the collider.
TEST(ComponentLists, ATriggerUnderAFarParentTouchesNothing) {
  Scene s(false);
  pw::SceneObject& far = s.engine().create("far");
  far.localPosition = {4, 0, 0};
  s.make().setParent(&far, false);
  EXPECT_FALSE(s.actsFromNowOn());
}

}  // namespace
