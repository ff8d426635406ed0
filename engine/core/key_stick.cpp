/*
 * Merges eight steering keys and a second axis source into hold and release events for one
 * joystick. Both inputs store their new state, then run the same update, which compares the result
 * with what was last sent. Events are appended to the caller's vector.
 */
#include "core/key_stick.h"

#include <cmath>

namespace ft {

namespace {
// Indexes held_; update() hard-codes these numbers, so change both together.
int slot(Key k) {
  switch (k) {
    case Key::W:
      return 0;
    case Key::A:
      return 1;
    case Key::S:
      return 2;
    case Key::D:
      return 3;
    case Key::Up:
      return 4;
    case Key::Left:
      return 5;
    case Key::Down:
      return 6;
    case Key::Right:
      return 7;
    default:
      return -1;
  }
}
}  // namespace

bool KeyStick::steers(Key k) {
  return slot(k) >= 0;
}

bool KeyStick::set(Key k, bool down, std::vector<InputEvent>& out) {
  int i = slot(k);
  if (i < 0) return false;
  held_[i] = down;
  update(out);
  return true;
}

void KeyStick::setOther(Vec2 axes, std::vector<InputEvent>& out) {
  other_ = axes;
  update(out);
}

bool KeyStick::anyHeld() const {
  for (bool h : held_)
    if (h) return true;
  return false;
}

void KeyStick::update(std::vector<InputEvent>& out) {
  auto on = [&](int a, int b) { return held_[a] || held_[b]; };
  float x = static_cast<float>(on(3, 7) - on(1, 5));
  float y = static_cast<float>(on(0, 4) - on(2, 6));
  float l = std::sqrt(x * x + y * y);
  // W with D gives l = 1.41, so each axis becomes 0.71; the test also avoids dividing by zero.
  Vec2 k = l > 1 ? Vec2{x / l, y / l} : Vec2{x, y};
  bool keys = anyHeld();
  Vec2 a = keys ? k : other_;
  // W with S gives zero axes yet still counts as holding, so other_ stays masked and no release
  // goes out.
  bool hold = keys || other_.length() > 0;
  if (hold && (!holding_ || !(a == sent_))) {
    InputEvent e;
    e.kind = InputEvent::Kind::JoystickHold;
    e.target = "Joystick";
    e.axes = a;
    out.push_back(e);
    holding_ = true;
    sent_ = a;
  } else if (!hold && holding_) {
    InputEvent e;
    e.kind = InputEvent::Kind::JoystickRelease;
    e.target = "Joystick";
    out.push_back(e);
    holding_ = false;
    sent_ = {};
  }
}

}  // namespace ft
