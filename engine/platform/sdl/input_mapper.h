// InputMapper: SDL events to the engine's InputEvents, with the desktop's key mapping.
//
//   InputMapper in;
//   in.setPixelScale(window.pixelScale());
//   for (SDL_Event e; SDL_PollEvent(&e);)
//     switch (in.translate(e, events)) { case InputMapper::Action::Quit: ... }
//   in.poll(events);                 // game controller sticks, once per frame
//
// Mapping:
// - Left mouse button, or the first finger of a touch screen, is the primary pointer:
//   PointerDown/Move/Up in drawable pixels (origin top left). Mouse events SDL makes up
//   from touches are ignored, so a tap counts once. Mouse motion with no button sends
//   PointerMove too (buttons show their hover look).
// - WASD and the arrow keys, while held, hold the joystick named "Joystick":
//   JoystickHold{axes} on every change (opposite keys cancel, diagonals are unit
//   length), JoystickRelease when the last one goes up. A game controller's left stick
//   does the same outside a small dead zone, when no key is held.
// - Escape and the controller's B are the back key (KeyDown/KeyUp Back). Space, Enter
//   and the controller's A return Action::PressDefault (the loop presses the scene's
//   default button) besides their KeyDown/KeyUp. F3 and F11 return their actions.
// - The window's close button (SDL_QUIT) returns Action::Quit.
// Key repeats are ignored: a held key is one press. releaseAll lets go of whatever is
// held (the app pauses with a key down or the pointer pressed), so nothing sticks.
#pragma once

#include <array>
#include <vector>

#include "core/input.h"
#include "core/key_stick.h"
#include "core/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace ft {

class InputMapper {
 public:
  enum class Action { None, Quit, PressDefault, ToggleFullscreen, ToggleStats, Resized };

  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  void setPixelScale(Vec2 s) { scale_ = s; }
  // Drawable size, for touch coordinates (SDL gives them as 0..1).
  void setDrawableSize(Vec2 s) { drawable_ = s; }
  Action translate(const SDL_Event& e, std::vector<InputEvent>& out);
  // Reads the controllers' left sticks; emits joystick events when the axes changed.
  void poll(std::vector<InputEvent>& out);
  // Key-ups for every key held, the joystick's release and the pointer's up.
  void releaseAll(std::vector<InputEvent>& out);
  // The joystick axes the keys or stick hold now.
  Vec2 heldAxes() const { return keys_.sent(); }

  static constexpr float kStickDeadZone = 0.25f;

 private:
  void sendKey(bool down, Key k, std::vector<InputEvent>& out);

  Vec2 scale_{1, 1};
  Vec2 drawable_{1280, 720};
  KeyStick keys_;          // WASD, the arrows and the controllers' sticks
  long long finger_ = -1;  // the touch finger that is the pointer, -1 when none
  std::array<bool, static_cast<size_t>(Key::F11) + 1> keyHeld_{};
  bool pointerDown_ = false;
  Vec2 pointerAt_;
  std::vector<_SDL_GameController*> pads_;
};

}  // namespace ft
