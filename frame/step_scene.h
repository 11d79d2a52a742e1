#pragma once
// What every station controller shares: the banner hidden at start, the press sound, the
// leaving members, the hint arrow, the completion flourish and the fix effect. A station
// adds only its own activity and the data of its flourish.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/tween.h"
#include "platform/scene/behaviour.h"

class StepScene : public pw::Behaviour {
  PW_TABLES(StepScene, pw::Behaviour)
 public:
  // The end of a station: "next" slides in, a sound plays, particles burst.
  struct Flourish {
    float x = 0, y = 0;  // on-screen place of "next"
    float delay = 0;
    std::string_view sound = "tasksound";
    std::vector<std::string_view> particles;
    bool soundFirst = false;  // the paint scene plays sound and stars before the motion
  };
  static const std::vector<std::string_view>& allBursts();  // endpar1..5, starpar1..2

  void start() final;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&StepScene::btndown>("btndown"),
                      pw::member<&StepScene::next>("next"), pw::member<&StepScene::go>("go")};
  }

  void btndown();
  void next();
  void go();
  // Places the hint arrow at a world point and starts its bob there.
  void downArrow(float pX, float pY);

 protected:
  virtual void setUp() {}
  virtual std::string nextScene() const = 0;
  virtual void onButtonDown() {}  // runs after the press sound
  virtual void beforeNext() {}

  void flourish(const Flourish& f);
  // A random one of "sound1".."sound8", and the given particle systems.
  void fixEffect(std::initializer_list<std::string_view> particles);
  void fixSound();
  void play(std::string_view audioObject);
  void burst(std::string_view particleObject);
  void tint(std::string_view object, float alpha);

  // Buttons. The button component only on or off; the step ends when the object or its
  // button is missing.
  void setPressable(std::string_view button, bool on);
  // The button the child may press now: pressable, fully shown and wobbling.
  void activate(std::string_view button);
  // A button that was pressed: no longer pressable, half shown and still at its own size
  // for the rest of the scene.
  void spend(std::string_view button);
};

// The end of a station, for the behaviours that end one without being its controller.
void playFlourish(pw::Engine& engine, const StepScene::Flourish& f);
