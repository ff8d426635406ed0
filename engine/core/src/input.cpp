/*
 * Folds input events into per-frame state. beginFrame() clears the one-frame flags and must run
 * before the frame's events go to apply(), or presses would be lost; held flags and the pointer
 * position carry over. The functions in Input read the current World's state, so one must exist.
 */
#include "core/input.h"

#include "core/world.h"

namespace ft {

void InputState::beginFrame() {
  backDown_ = pointerDown_ = pointerUp_ = false;
  for (bool& d : down_) d = false;
}

void InputState::apply(const InputEvent& e) {
  int k = static_cast<int>(e.key);
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      pointerDown_ = pointerHeld_ = true;
      pointerPos_ = e.pos;
      break;
    case InputEvent::Kind::PointerUp:
      // A press and release in one frame leave both pointerDown_ and pointerUp_ set, with
      // pointerHeld_ false.
      pointerUp_ = true;
      pointerHeld_ = false;
      pointerPos_ = e.pos;
      break;
    case InputEvent::Kind::PointerMove:
      pointerPos_ = e.pos;
      break;
    case InputEvent::Kind::KeyDown:
      if (k > 0 && k < kKeys) {
        // A repeated KeyDown for a key still held does not count as a new press.
        if (!held_[k]) down_[k] = true;
        held_[k] = true;
      }
      if (e.key == Key::Back) backDown_ = true;
      break;
    case InputEvent::Kind::KeyUp:
      if (k > 0 && k < kKeys) held_[k] = false;
      break;
    default:
      break;
  }
}

bool InputState::keyDown(Key key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && down_[k];
}
bool InputState::keyHeld(Key key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && held_[k];
}

namespace Input {
bool backKeyDown() {
  return World::current()->input().backKeyDown();
}
bool keyDown(Key k) {
  return World::current()->input().keyDown(k);
}
bool keyHeld(Key k) {
  return World::current()->input().keyHeld(k);
}
bool pointerDown() {
  return World::current()->input().pointerDown();
}
bool pointerUp() {
  return World::current()->input().pointerUp();
}
bool pointerHeld() {
  return World::current()->input().pointerHeld();
}
Vec2 pointerPosition() {
  return World::current()->input().pointerPosition();
}
}  // namespace Input

}  // namespace ft
