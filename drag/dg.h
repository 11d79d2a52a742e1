#pragma once
// The drag controller: the object follows the finger with the grabbed point under it, and
// the rules its station handed it decide what rises, what shows, and when a drop counts.
// A drop is judged while the object is still dragged, so lifting the finger is not needed.
#include <string_view>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"

class DragRules;

class dg final : public pw::Behaviour {
  PW_BEHAVIOUR(dg, pw::Behaviour)
 public:
  pw::Event<> ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  pw::Vec3 myPos;     // rest position: the local position when this controller started
  int Sortorder = 0;  // rest order: the sprite's sorting order when this controller started
  // The station's rules, handed over when it attaches the controller; without them the
  // object only follows the finger.
  const DragRules* rules = nullptr;

  void start() override;
  void onPress() override;
  void onDrag() override;
  void onRelease() override;
  pw::FocusKind focusKind() const override { return pw::FocusKind::drag; }
  // The station's targets for this object (none where only the common mechanics apply).
  void dropPlaces(std::vector<pw::DropPlace>& out) const override;

  // The words the station rules are written in. The calls that name an object answer
  // false when it does not exist, so a rule can end its handler there.
  pw::Engine& game() const { return engine(); }
  pw::SceneObject* own() const { return self(); }
  pw::SceneObject* named(std::string_view name) const { return find(name); }
  bool ownIs(std::string_view name) const;
  bool tint(std::string_view name, float alpha) const;
  bool order(std::string_view name, int k) const;
  void orderOwn(int k) const;
  // Rest order and rest position back.
  void restore() const;
  // No more pointer handling for this object: the controller and its hit area go.
  void lock();

 private:
  pw::Vec3 pointerWorld() const;

  pw::Vec3 screenPoint;  // its depth is the conversion depth; nothing sets it, so it is 0
  pw::Vec3 offset;       // object minus pointer, taken at the press
};

// The named object as a place to put something down, at its world point; nothing when it
// is missing.
void addPlace(const dg& d, std::string_view name, std::vector<pw::DropPlace>& out);

// Whether a lies in the open square of half-width 0.7 around t (world x and y).
bool inDropWindow(const pw::Vec3& a, const pw::Vec3& t);
