/*
 * Translates SDL events into engine InputEvents and remembers what is held. translate handles one
 * event at a time, appends what it yields to out, and returns an Action for what the loop has to
 * do itself. A keyboard key goes two ways: through sendKey, which sends it and notes it in
 * keyHeld_, and into keys_, which works out the joystick. poll feeds the controllers' sticks into
 * the same keys_, so both sources share one joystick. releaseAll undoes the held state from
 * keyHeld_, pointerDown_ and pointerAt_.
 */
#include "platform/sdl/input_mapper.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

InputEvent keyEvent(bool down, Key k) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = k;
  return e;
}

// Matches the layout's keycode, not the physical position, so W, A, S and D are the keys that type
// those letters. Key::None means unmapped, and translate then sends no key event.
Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_F3:
      return Key::F3;
    case SDLK_F11:
      return Key::F11;
    default:
      return Key::None;
  }
}

}  // namespace

// Pads opened in translate are owned here until they are unplugged or the mapper goes; a copied
// mapper would close them twice.
InputMapper::~InputMapper() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
}

// keyHeld_ ends at Key::F11, so a key with a higher value would write past it: enlarge the array
// when adding one.
void InputMapper::sendKey(bool down, Key k, std::vector<InputEvent>& out) {
  keyHeld_[static_cast<size_t>(k)] = down;
  out.push_back(keyEvent(down, k));
}

void InputMapper::releaseAll(std::vector<InputEvent>& out) {
  for (size_t i = 0; i < keyHeld_.size(); ++i) {
    if (!keyHeld_[i]) continue;
    const Key k = static_cast<Key>(i);
    sendKey(false, k, out);
    keys_.set(k, false, out);
  }
  // Lets go of the stick as well as the keys; the next poll reads the pads afresh.
  keys_.setOther({}, out);
  // The up is sent at the last known position, since no event supplies one here. Clearing finger_
  // makes later motion of that finger go unmatched, and lets the next touch become the pointer.
  if (pointerDown_) {
    InputEvent up;
    up.kind = InputEvent::Kind::PointerUp;
    up.pos = pointerAt_;
    out.push_back(up);
    pointerDown_ = false;
    finger_ = -1;
  }
}

InputMapper::Action InputMapper::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  auto pointer = [&](InputEvent::Kind kind, Vec2 pos) {
    if (kind == InputEvent::Kind::PointerDown) pointerDown_ = true;
    if (kind == InputEvent::Kind::PointerUp) pointerDown_ = false;
    pointerAt_ = pos;
    InputEvent ev;
    ev.kind = kind;
    ev.pos = pos;
    out.push_back(ev);
  };
  // Mouse events come in window points: at a scale of 2, a click at (100, 50) becomes (200, 100).
  auto mousePos = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * scale_.x, static_cast<float>(y) * scale_.y};
  };
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Action::Resized;
      return Action::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) return Action::None;
      Key key = keyOf(e.key.keysym.sym);
      if (key != Key::None) sendKey(down, key, out);
      keys_.set(key, down, out);
      // Actions belong to the press alone; without this return a toggle would fire again on
      // release and undo itself.
      if (!down) return Action::None;
      if (key == Key::Space || key == Key::Enter) return Action::PressDefault;
      if (key == Key::F3) return Action::ToggleStats;
      if (key == Key::F11) return Action::ToggleFullscreen;
      return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return Action::None;
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                            : InputEvent::Kind::PointerUp,
              mousePos(e.button.x, e.button.y));
      return Action::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Action::None;
      pointer(InputEvent::Kind::PointerMove, mousePos(e.motion.x, e.motion.y));
      return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are fractions of the window: (0.5, 0.25) on a 1280 by 720 drawable is
      // (640, 180).
      Vec2 pos{e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y};
      long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (finger_ != -1) return Action::None;  // one pointer: later fingers are ignored
        finger_ = id;
        pointer(InputEvent::Kind::PointerDown, pos);
      } else if (id == finger_) {
        pointer(
            e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove,
            pos);
        // Only a new touch takes over as pointer: a second finger still resting on the screen no
        // longer matches any id.
        if (e.type == SDL_FINGERUP) finger_ = -1;
      }
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, the form SDL_GameControllerOpen takes.
      if (SDL_IsGameController(e.cdevice.which))
        if (auto* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
      return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](_SDL_GameController* p) {
        // On removal which is an instance id instead, so it is compared with the id of each open
        // pad.
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
      });
      if (it != pads_.end()) {
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        // The pad may have been unplugged with its stick pushed, and it will send nothing more to
        // centre it.
        keys_.setOther({}, out);
      }
      return Action::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // Controller buttons use sendKey and leave keys_ alone, so a shoulder button sends Left or
      // Right without holding the joystick.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) sendKey(down, Key::Back, out);
      // The shoulder buttons are the left and right keys (the bridge's jump buttons).
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) sendKey(down, Key::Left, out);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) sendKey(down, Key::Right, out);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        sendKey(down, Key::Enter, out);
        if (down) return Action::PressDefault;
      }
      return Action::None;
    }
    default:
      return Action::None;
  }
}

// Of several pads the stick pushed furthest wins; they are not added up. SDL's vertical axis grows
// downwards, so it is negated to make up positive.
void InputMapper::poll(std::vector<InputEvent>& out) {
  Vec2 best;
  for (auto* p : pads_) {
    Vec2 a{static_cast<float>(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
           -static_cast<float>(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f};
    if (a.length() > best.length()) best = a;
  }
  float l = best.length();
  // Besides hiding drift, this keeps a centred stick, of length zero, away from the division by l.
  if (l < kStickDeadZone) {
    best = {};
  } else {
    // Rescaled past the dead zone so that small pushes start from zero, not from a jump.
    float k = std::min(1.0f, (l - kStickDeadZone) / (1 - kStickDeadZone)) / l;
    // A push of (0.625, 0) gives (0.375 / 0.75) / 0.625 = 0.8, so it comes out as (0.5, 0). A
    // corner push longer than 1 is cut to unit length.
    best = best * k;
    // Steps of a hundredth swallow jitter: 0.501 and 0.499 both become 0.5, so a steady stick does
    // not look changed each frame.
    best = {std::round(best.x * 100) / 100, std::round(best.y * 100) / 100};
  }
  keys_.setOther(best, out);
}

}  // namespace ft
