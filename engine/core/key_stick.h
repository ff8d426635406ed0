// The keyboard's stand-in for the on-screen stick: WASD and the arrow keys, while held,
// hold the joystick named "Joystick". The desktop's input mapper and scripted `key`
// actions both use it, so a script steers exactly as a player at the keyboard does.
//
//   KeyStick keys;
//   keys.set(Key::W, true, events);     // JoystickHold{0, 1}
//   keys.set(Key::D, true, events);     // JoystickHold{0.71, 0.71}
//   keys.set(Key::W, false, events);    // JoystickHold{1, 0}
//   keys.set(Key::D, false, events);    // JoystickRelease
//
// Opposite keys cancel; diagonals are unit length. `other` (a game controller's stick)
// holds the stick while no key does. Events go out only when the axes change.
#pragma once

#include <vector>

#include "core/input.h"
#include "core/math.h"

namespace ft {

class KeyStick {
 public:
  // Whether the key is one of the eight that steer.
  static bool steers(Key k);
  // Records the key's state; false (and nothing emitted) for a key that does not steer.
  bool set(Key k, bool down, std::vector<InputEvent>& out);
  // Another source of axes (a controller's stick), used while no key is held.
  void setOther(Vec2 axes, std::vector<InputEvent>& out);
  bool anyHeld() const;
  Vec2 sent() const { return sent_; }

 private:
  void update(std::vector<InputEvent>& out);
  bool held_[8] = {};  // W A S D Up Left Down Right
  Vec2 other_;
  Vec2 sent_;
  bool holding_ = false;
};

}  // namespace ft
