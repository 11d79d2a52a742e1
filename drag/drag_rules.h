#pragma once
// A station's drag rules: what press, drag and release do beyond following the finger.
// Each station's rule set is its own unit; the scene's position in the scene list picks it.
class dg;

class DragRules {
 public:
  virtual ~DragRules() = default;
  virtual void press(dg&) const {}
  virtual void drag(dg&) const {}
  virtual void release(dg&) const {}
};

// The rules of the scene at that position, or null where only the common mechanics apply.
const DragRules* rulesForScene(int position);
