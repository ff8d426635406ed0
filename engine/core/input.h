// Input state of one frame and the events that make it.
//
//   if (Input::backKeyDown()) ...          // Escape / the phone's back key, this frame
//   if (Input::pointerDown()) pick(Input::pointerPosition());
//
// The app (or a test) queues InputEvents; the world applies them at the start of
// the next frame, before anything else runs. Engine systems (widgets, colliders,
// the joystick) see the events in that order and may consume them.
#pragma once

#include <string>
#include <vector>

#include "core/math.h"

namespace ft {

enum class Key {
  None,
  Back,
  Space,
  Enter,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  F3,
  F11,
};

struct InputEvent {
  enum class Kind {
    PointerDown,  // pos: screen pixels, origin top left
    PointerUp,
    PointerMove,
    KeyDown,  // key
    KeyUp,
    PressWidget,   // target: object name of a button
    JoystickHold,  // target: joystick object name (empty = "Joystick"), axes -1..1
    JoystickRelease,
    TapObject,  // target: object name; as a pointer press on its collider
  };
  Kind kind = Kind::PointerDown;
  Vec2 pos;
  Vec2 axes;
  Key key = Key::None;
  std::string target;
  bool consumed = false;
};

class InputState {
 public:
  void beginFrame();
  void apply(const InputEvent& e);
  bool backKeyDown() const { return backDown_; }
  bool keyDown(Key k) const;
  bool keyHeld(Key k) const;
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  bool pointerHeld() const { return pointerHeld_; }
  Vec2 pointerPosition() const { return pointerPos_; }

 private:
  static constexpr int kKeys = static_cast<int>(Key::F11) + 1;
  bool backDown_ = false, pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  Vec2 pointerPos_;
  bool down_[kKeys] = {};
  bool held_[kKeys] = {};
};

namespace Input {
bool backKeyDown();
bool keyDown(Key k);
bool keyHeld(Key k);
bool pointerDown();
bool pointerUp();
bool pointerHeld();
Vec2 pointerPosition();
}  // namespace Input

}  // namespace ft
