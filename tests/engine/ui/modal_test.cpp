// A modal canvas takes the device's input before the world applies it: widgets, colliders
// and Input:: queries behind it see nothing, canvases above it still work.
#include <gtest/gtest.h>

#include <functional>

#include "ui_fixture.h"

namespace ft::test {
namespace {

// Behind (the fixture's canvas, sortOrder 0) a button over the whole centre; the modal
// canvas (5) with its default button on the left; a canvas above it (9) with a button
// on the right.
struct ModalScene : UiFixture {
  Canvas* modal = nullptr;
  std::vector<std::string> pressed;

  ModalScene() {
    button(widget("Behind", {0, 0}, {1200, 600}), "behind");
    modal = canvasAt("Modal", 5);
    button(widget("ModalButton", {-400, 0}, {200, 100}, &modal->gameObject()), "modal")
        .defaultButton = true;
    Canvas* above = canvasAt("Above", 9);
    button(widget("AboveButton", {400, 0}, {200, 100}, &above->gameObject()), "above");
    modal->modal = true;
  }
  Canvas* canvasAt(const char* name, int order) {
    auto* c = w.createObject(name).addComponent<Canvas>();
    c->sortOrder = order;
    return c;
  }
  Button& button(GameObject& o, std::string label) {
    auto* b = o.addComponent<Button>();
    b->onPress = [this, label] { pressed.push_back(label); };
    return *b;
  }
  InputEvent key(Key k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = k;
    return send(e);
  }
};

TEST(UiModal, TheModalCanvasTakesPressesAndKeysBeforeAnythingBehindIt) {
  const Vec2 centre{640, 360}, left{240, 360}, right{1040, 360};
  struct Case {
    const char* what;
    bool modal;
    std::function<InputEvent(ModalScene&)> input;
    std::vector<std::string> pressed;
    bool reachesBehind;  // the later systems and Input:: see the event
  } cases[] = {
      {"a press beside the modal widgets",
       true,
       [&](ModalScene& s) { return s.down(centre); },
       {},
       false},
      {"a press on the modal button",
       true,
       [&](ModalScene& s) { return s.down(left); },
       {"modal"},
       false},
      {"a press on a canvas above the modal one",
       true,
       [&](ModalScene& s) { return s.down(right); },
       {"above"},
       false},
      {"the back key", true, [](ModalScene& s) { return s.key(Key::Back); }, {"modal"}, false},
      {"space", true, [](ModalScene& s) { return s.key(Key::Space); }, {"modal"}, false},
      {"another key", true, [](ModalScene& s) { return s.key(Key::W); }, {}, false},
      {"a release", true, [&](ModalScene& s) { return s.up(centre); }, {}, true},
      {"a press once the canvas is no longer modal",
       false,
       [&](ModalScene& s) { return s.down(centre); },
       {"behind"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModalScene s;
    s.modal->modal = c.modal;
    s.w.step(1.0f / 60);
    c.input(s);
    EXPECT_EQ(s.pressed, c.pressed);
    EXPECT_EQ(!s.spy.seen.empty(), c.reachesBehind);
    const InputState& in = s.w.input();
    EXPECT_FALSE(c.modal && (in.pointerDown() || in.backKeyDown() || in.keyDown(Key::W)))
        << "the input state saw an event the modal canvas took";
  }
}

// The keys and sticks that steer (JoystickHold) do not reach a stick behind the modal
// canvas, and a stick held when it comes up is let go; once it goes, holds work again.
TEST(UiModal, SteeringDoesNotReachAStickBehindTheModalCanvas) {
  ModalScene s;
  s.modal->modal = false;
  auto* stick = s.widget("Joystick", {-500, -200}, {200, 200}).addComponent<Joystick>();
  auto hold = [&](Vec2 axes) {
    InputEvent e;
    e.kind = InputEvent::Kind::JoystickHold;
    e.axes = axes;
    return s.send(e);
  };
  hold({0, 1});
  ASSERT_TRUE(stick->isHeld());
  s.modal->modal = true;
  s.w.step(1.0f / 60);
  EXPECT_FALSE(stick->isHeld()) << "held when the modal canvas came";
  hold({1, 0});
  EXPECT_FALSE(stick->isHeld()) << "steered behind the modal canvas";
  s.modal->modal = false;
  hold({1, 0});
  EXPECT_TRUE(stick->isHeld());
}

TEST(UiModal, PressDefaultButtonLeavesTheModalCanvasToItsKeys) {
  ModalScene s;
  s.w.step(1.0f / 60);
  EXPECT_FALSE(s.ui.pressDefaultButton());
  EXPECT_TRUE(s.pressed.empty());
}

}  // namespace
}  // namespace ft::test
