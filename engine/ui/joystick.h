// Joystick: the named on-screen stick. Its object's rect is the touch area; the
// handle (an optional child UIRect) is drawn moved by the axes.
//
//   Joystick* j = Joystick::find();            // the one named "Joystick"
//   float fwd = j ? j->vertical() : 0;         // -1..1, up is +1
//   int id = j->subscribeAxis([](Vec2 a) { ... });   // on every change of the axes
//   j->unsubscribeAxis(id);
//   j->setEnabled(false);                      // releases a held stick, axes to 0
//
// Rules:
// - Axes lie in the unit circle: (pointer - rect centre) / (handleRange in reference
//   pixels), y flipped so that up is +1, clamped to length 1.
// - A press (pointer down on it, JoystickHold, hold()) fires the press actions and
//   then sets the axes; a release (pointer up, JoystickRelease, release(), disabling or
//   deactivating the stick) sets the axes to 0 and then fires the release actions.
//   Each fires once per hold, however the hold ends.
// - A disabled or inactive stick reads 0, refuses holds and fires nothing.
// - Axis callbacks run on every change of the axes, release included; one may
//   unsubscribe itself or others while running.
// - The stick stays where its rect is (it does not jump to the touch point).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"
#include "ui/rect.h"

namespace ft {

class Joystick : public Component {
 public:
  float handleRange = 60;  // reference pixels from the centre to full deflection
  Ref<UIRect> handle;      // moved to offset = axes * handleRange (y down)
  std::vector<Ref<GameObject>> onPressTargets;
  std::vector<std::string> onPressCalls;
  std::vector<Ref<GameObject>> onReleaseTargets;
  std::vector<std::string> onReleaseCalls;

  // The joystick on an object of that name in the current world: an active one when
  // there is one, else any; null when none.
  static Joystick* find(std::string_view name = "Joystick");

  Vec2 axes() const { return axes_; }
  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  bool isHeld() const { return held_; }

  // Presses (when not held yet) and sets the axes; false when the stick is disabled.
  bool hold(Vec2 axes);
  // Ends a hold: axes to 0, release actions. Nothing when not held.
  void release();
  // Ends a hold with nothing run (no release actions, no axis callbacks): the scene it
  // belongs to is going away, and what those would act on with it.
  void drop();

  using AxisCallback = std::function<void(Vec2)>;
  int subscribeAxis(AxisCallback cb);
  void unsubscribeAxis(int id);

  void Awake() override;
  void OnDisable() override { release(); }
  void OnDestroy() override;

 private:
  void setAxes(Vec2 a);
  struct Sub {
    int id;
    AxisCallback cb;
  };
  Vec2 axes_;
  bool held_ = false;
  std::vector<Sub> subs_;
  int nextSub_ = 1;
};

}  // namespace ft
