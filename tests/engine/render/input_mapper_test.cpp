// The desktop's input mapping: keys to the joystick, the back key and the default
// button; mouse and touch to one pointer. SDL events are made by hand (no window).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/input_mapper.h"

namespace ft::test {
namespace {

// The tests feed SDL events one at a time to InputMapper::translate, which appends the resulting
// events to a vector and returns an Action. describe flattens that vector to one string, so a
// single comparison checks the number, order and values of the events; the Action is compared on
// its own. The mapper remembers what is held between calls, so the order of the calls matters. The
// vector is added to and not emptied by translate, so a test that wants just the latest events
// clears it first.
SDL_Event key(bool down, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The left button is set for any type but motion. The id in which stays 0 unless the caller passes
// SDL_TOUCH_MOUSEID, which SDL puts on mouse events it makes from touches.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // Motion and button events are different members of the SDL_Event union, so the coordinates must
  // go into the one that matches the type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. The id tells
// touches that overlap in time apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

// Each event leaves a trailing space, so the expected strings end in one, and no events give an
// empty string. Keys print as their enum number, so renumbering Key changes the expected texts.
// Pointer positions are rounded to whole pixels, axes to two decimals.
std::string describe(const std::vector<InputEvent>& ev) {
  std::string s;
  for (const InputEvent& e : ev) {
    char b[96];
    switch (e.kind) {
      case InputEvent::Kind::JoystickHold:
        std::snprintf(b, sizeof b, "hold(%.2f,%.2f) ", e.axes.x, e.axes.y);
        break;
      case InputEvent::Kind::JoystickRelease:
        std::snprintf(b, sizeof b, "release ");
        break;
      case InputEvent::Kind::KeyDown:
        std::snprintf(b, sizeof b, "down%d ", static_cast<int>(e.key));
        break;
      case InputEvent::Kind::KeyUp:
        std::snprintf(b, sizeof b, "up%d ", static_cast<int>(e.key));
        break;
      case InputEvent::Kind::PointerDown:
        std::snprintf(b, sizeof b, "pdown(%.0f,%.0f) ", e.pos.x, e.pos.y);
        break;
      case InputEvent::Kind::PointerMove:
        std::snprintf(b, sizeof b, "pmove(%.0f,%.0f) ", e.pos.x, e.pos.y);
        break;
      case InputEvent::Kind::PointerUp:
        std::snprintf(b, sizeof b, "pup(%.0f,%.0f) ", e.pos.x, e.pos.y);
        break;
      default:
        std::snprintf(b, sizeof b, "other ");
    }
    s += b;
  }
  return s;
}

// Only the joystick events, which is what the movement keys are for.
std::string stick(const std::vector<InputEvent>& ev) {
  std::vector<InputEvent> j;
  for (const InputEvent& e : ev)
    if (e.kind == InputEvent::Kind::JoystickHold || e.kind == InputEvent::Kind::JoystickRelease) {
      // The target is checked here because describe does not print it.
      EXPECT_EQ(e.target, "Joystick");
      j.push_back(e);
    }
  return describe(j);
}

TEST(InputMapper, MovementKeysHoldTheJoystickWhileAnyIsDown) {
  const int W = SDLK_w, A = SDLK_a, D = SDLK_d, S = SDLK_s, L = SDLK_LEFT, U = SDLK_UP;
  struct Step {
    bool down;
    int key;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* expected;
  };
  // The stick is the sum of the held directions brought to length 1: W with D is (1,1) / 1.41,
  // printed as 0.71 each. A with D sums to (0,0), which is still a hold, since the release waits
  // until no movement key is down. With Left and A both down the axes stay at (-1,0), so neither
  // pressing A nor letting go of Left sends another hold.
  const Case cases[] = {
      {"one key", {{true, W}, {false, W}}, "hold(0.00,1.00) release "},
      {"diagonal is unit length", {{true, W}, {true, D}}, "hold(0.00,1.00) hold(0.71,0.71) "},
      {"opposite keys cancel but still hold",
       {{true, A}, {true, D}},
       "hold(-1.00,0.00) hold(0.00,0.00) "},
      {"release only with the last key",
       {{true, S}, {true, A}, {false, S}, {false, A}},
       "hold(0.00,-1.00) hold(-0.71,-0.71) hold(-1.00,0.00) release "},
      {"arrows and letters of one direction count once",
       {{true, L}, {true, A}, {false, L}},
       "hold(-1.00,0.00) "},
      {"arrow up", {{true, U}, {false, U}}, "hold(0.00,1.00) release "},
  };
  for (const Case& c : cases) {
    // Several cases end with keys still down, which would carry over into the next one if they
    // shared a mapper.
    InputMapper m;
    std::vector<InputEvent> out;
    for (const Step& s : c.steps) m.translate(key(s.down, s.key), out);
    EXPECT_EQ(stick(out), c.expected) << c.name;
  }
}

TEST(InputMapper, KeyRepeatsAreOnePress) {
  InputMapper m;
  std::vector<InputEvent> out;
  m.translate(key(true, SDLK_d), out);
  m.translate(key(true, SDLK_d, true), out);
  m.translate(key(true, SDLK_d, true), out);
  EXPECT_EQ(describe(out), "down11 hold(1.00,0.00) ");  // 11: Key::D
  // A repeated Space returns no action, so holding it down does not press the default button again
  // and again.
  EXPECT_EQ(m.translate(key(true, SDLK_SPACE, true), out), InputMapper::Action::None);
}

TEST(InputMapper, ActionKeys) {
  struct Case {
    SDL_Keycode key;
    InputMapper::Action action;
    const char* events;
  };
  // Escape sends its key event without an action, and Q, which is not mapped, gives neither.
  const Case cases[] = {
      {SDLK_ESCAPE, InputMapper::Action::None, "down1 "},
      {SDLK_SPACE, InputMapper::Action::PressDefault, "down2 "},
      {SDLK_RETURN, InputMapper::Action::PressDefault, "down3 "},
      {SDLK_F3, InputMapper::Action::ToggleStats, "down12 "},
      {SDLK_F11, InputMapper::Action::ToggleFullscreen, "down13 "},
      {SDLK_q, InputMapper::Action::None, ""},
  };
  for (const Case& c : cases) {
    InputMapper m;
    std::vector<InputEvent> out;
    EXPECT_EQ(m.translate(key(true, c.key), out), c.action) << SDL_GetKeyName(c.key);
    EXPECT_EQ(describe(out), c.events) << SDL_GetKeyName(c.key);  // numbers: the Key enum
  }
  SDL_Event q{};
  q.type = SDL_QUIT;
  InputMapper m;
  std::vector<InputEvent> out;
  EXPECT_EQ(m.translate(q, out), InputMapper::Action::Quit);
}

// A gamepad's A is Enter and presses the default button, its B is the back key: so they
// answer dialogs and close a full-screen ad as those keys do.
TEST(InputMapper, GamepadButtonsAreTheirKeys) {
  struct Case {
    Uint8 button;
    InputMapper::Action action;
    const char* events;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, InputMapper::Action::PressDefault, "down3 up3 "},
      {SDL_CONTROLLER_BUTTON_B, InputMapper::Action::None, "down1 up1 "},
      {SDL_CONTROLLER_BUTTON_X, InputMapper::Action::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    InputMapper m;
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // This stays set when the type changes to the up event below, so both events are for the same
    // button.
    e.cbutton.button = c.button;
    EXPECT_EQ(m.translate(e, out), c.action);
    e.type = SDL_CONTROLLERBUTTONUP;
    EXPECT_EQ(m.translate(e, out), InputMapper::Action::None);
    // The vector still holds the press, so the expected text covers the down and the up together.
    EXPECT_EQ(describe(out), c.events);
  }
}

TEST(InputMapper, MouseAndTouchAreOnePointerInDrawablePixels) {
  InputMapper m;
  m.setPixelScale({2, 2});  // a high-DPI window: events in points, the world in pixels
  m.setDrawableSize({2560, 1440});
  std::vector<InputEvent> out;
  m.translate(mouse(SDL_MOUSEBUTTONDOWN, 100, 50), out);
  m.translate(mouse(SDL_MOUSEMOTION, 110, 60), out);
  m.translate(mouse(SDL_MOUSEBUTTONUP, 110, 60), out);
  // Mouse points are multiplied by the scale of 2: (100,50) becomes (200,100).
  EXPECT_EQ(describe(out), "pdown(200,100) pmove(220,120) pup(220,120) ");

  out.clear();
  // Fractions are multiplied by the drawable size: 0.5 * 2560 = 1280 and 0.25 * 1440 = 360. The
  // pixel scale is not applied on top.
  m.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), out);
  m.translate(mouse(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID), out);  // SDL's copy
  m.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), out);                    // a second finger
  m.translate(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), out);
  m.translate(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), out);
  m.translate(finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f), out);  // the pointer is free again
  // Four presses went in and two come out. The mouse copy, which would land on the same
  // (1280,360), adds nothing, nor do finger 8's touch and motion while finger 7 has the pointer.
  EXPECT_EQ(describe(out), "pdown(1280,360) pup(1280,720) pdown(640,720) ");
}

// The app pauses with things held down: each is let go once, so the game does not come back
// to a stuck key, a stick pushed or a pointer pressed.
TEST(InputMapper, ReleaseAllLetsGoOfWhatIsHeld) {
  SDL_Event padB{};
  padB.type = SDL_CONTROLLERBUTTONDOWN;
  padB.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  struct Case {
    const char* what;
    std::vector<SDL_Event> held;
    const char* released;
  };
  // Keys are let go one at a time and the stick is worked out after each: with W and D held, W's
  // up leaves a hold of (1,0), and D's up then releases it. The pointer goes up where it last was,
  // (30,40), not where it was pressed. No drawable size is set, so the finger in the middle gives
  // (640,360), half of the default 1280x720.
  const Case cases[] = {
      {"nothing held", {}, ""},
      {"a steering key", {key(true, SDLK_w)}, "up8 release "},
      {"two steering keys",
       {key(true, SDLK_w), key(true, SDLK_d)},
       "up8 hold(1.00,0.00) up11 release "},
      {"a key pressed and let go before", {key(true, SDLK_SPACE), key(false, SDLK_SPACE)}, ""},
      {"space held", {key(true, SDLK_SPACE)}, "up2 "},
      {"the gamepad's B held", {padB}, "up1 "},
      {"the mouse button held",
       {mouse(SDL_MOUSEBUTTONDOWN, 10, 20), mouse(SDL_MOUSEMOTION, 30, 40)},
       "pup(30,40) "},
      {"a finger down", {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)}, "pup(640,360) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputMapper m;
    std::vector<InputEvent> out;
    for (const SDL_Event& e : c.held) m.translate(e, out);
    // Drops the events of the presses, so that only what releaseAll sends is compared.
    out.clear();
    m.releaseAll(out);
    EXPECT_EQ(describe(out), c.released);
    out.clear();
    m.releaseAll(out);
    EXPECT_EQ(describe(out), "") << "a second release sends nothing more";
  }
  // A finger let go by the pause leaves the pointer free for the next one.
  InputMapper m;
  std::vector<InputEvent> out;
  m.translate(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), out);
  m.releaseAll(out);
  out.clear();
  // The id differs from the first finger's: if finger 3 still had the pointer, this touch would be
  // ignored.
  m.translate(finger(SDL_FINGERDOWN, 4, 0.25f, 0.25f), out);
  EXPECT_EQ(describe(out), "pdown(320,180) ");
}

}  // namespace
}  // namespace ft::test
