#pragma once
// A station's drag rules: what press, drag and release do beyond following the finger.
// Each station's rule set is its own unit, and the station hands it to every drag
// controller it attaches.
#include <vector>

#include "platform/scene/behaviour.h"

class dg;

class DragRules {
 public:
  virtual ~DragRules() = default;
  virtual void press(dg&) const {}
  virtual void drag(dg&) const {}
  virtual void release(dg&) const {}
  // Where the object can be put down by keys or a switch: the rules' own targets.
  virtual void dropPlaces(const dg&, std::vector<pw::DropPlace>&) const {}
};
