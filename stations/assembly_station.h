#pragma once
// What the four assembly stations share: the part buttons slide in, each pressed button
// brings the next part down to the pick-up point, the child drags it onto its place on the
// frame, and after the last part the machine button brings the drilling machine down. The
// drilling itself belongs to the machine (CollisionScript). Each station gives only its row
// of differences: how many parts, their pictures, where two buttons land.
#include <array>
#include <string>
#include <string_view>

#include "frame/step_scene.h"

class DragRules;

class AssemblyStation : public StepScene {
  PW_TABLES(AssemblyStation, StepScene)
 public:
  struct Slide {
    pw::Vec2 to;
    float delay;
  };
  struct Row {
    int parts;                                 // 2 or 3
    std::array<std::string_view, 3> pictures;  // of the first, second, third part
    Slide backButton;                          // where "backbtn" lands
    Slide machineButton;                       // where "machinebtn" lands
    std::string_view nextScene;
  };

  // The scene's buttons call these.
  void front();
  void back();
  virtual void handle();
  void machine();
  // Tween completions and the drag controller call these.
  void item();
  void btn();
  void itemD();
  void itemmove();
  void machineD();

  static constexpr auto callTable() {
    return std::array{pw::member<&AssemblyStation::front>("front"),
                      pw::member<&AssemblyStation::back>("back"),
                      pw::member<&AssemblyStation::handle>("handle"),
                      pw::member<&AssemblyStation::machine>("machine"),
                      pw::member<&AssemblyStation::item>("item"),
                      pw::member<&AssemblyStation::btn>("btn"),
                      pw::member<&AssemblyStation::itemD>("itemD"),
                      pw::member<&AssemblyStation::itemmove>("itemmove"),
                      pw::member<&AssemblyStation::machineD>("machineD")};
  }

  int counter = 0;  // parts fitted so far

 protected:
  // The class-wide part and target names and the drag rules belong to each station class.
  AssemblyStation(const Row& row, std::string& name, std::string& hintname, const DragRules& rules)
      : row_(row), name_(name), hintname_(hintname), rules_(rules) {}

  void setUp() override;
  virtual void afterSetUp() {}
  std::string nextScene() const override { return std::string(row_.nextScene); }

  // The part now in play slides down to the pick-up point, then can be dragged.
  void bringPart(float delay);
  const std::string& partName() const { return name_; }
  // A drag controller on the object, under this station's rules.
  void makeDraggable(pw::SceneObject& o) const;

 private:
  void pressPartButton(std::string_view button);

  const Row& row_;
  std::string& name_;
  std::string& hintname_;
  const DragRules& rules_;
};

// Where a part lands and waits, and where the hint arrow shows it.
namespace assembly {
inline constexpr pw::Vec2 kPickUp{0.08090021f, -2.11f};
inline constexpr pw::Vec2 kPickUpArrow{0.06226873f, -1.499007f};
inline constexpr pw::Vec2 kWaiting{0.4588814f, 4.459982f};
inline constexpr pw::Vec2 kParking{0.5581501f, -2.585302f};  // where the machine waits
inline constexpr pw::Vec2 kFrontButton{3.882645f, 0.5897691f};
inline constexpr pw::Vec2 kHandleButton{-3.833498f, 0.2948845f};
inline constexpr std::array<std::string_view, 3> kPartButtons{"frontbtn", "backbtn", "handlebtn"};
}  // namespace assembly
