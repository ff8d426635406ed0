// The on-screen joystick: pointer drags, scripted holds, the axis callback, press and
// release events, and the enable switch.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace ft::test {
namespace {

using Kind = InputEvent::Kind;

struct StickFixture : UiFixture {
  Joystick& stick;
  UIRect& handle;
  std::vector<Vec2> axisCalls;
  int sub = 0;

  StickFixture() : stick(makeStick()), handle(makeHandle()) {
    sub = stick.subscribeAxis([this](Vec2 a) { axisCalls.push_back(a); });
  }
  // The world outlives this part of the fixture and drops a held stick on teardown.
  ~StickFixture() { stick.unsubscribeAxis(sub); }
  // Centred 200x200 touch area, full deflection 50 reference px from the centre.
  Joystick& makeStick() {
    GameObject& o = widget("Joystick", {0, 0}, {200, 200});
    o.addComponent<Image>();
    auto* j = o.addComponent<Joystick>();
    j->handleRange = 50;
    j->onPressTargets = {&journal("Player", "p").gameObject()};
    j->onPressCalls = {"Journal.A"};  // Walk_Start
    j->onReleaseTargets = j->onPressTargets;
    j->onReleaseCalls = {"Journal.B"};  // Walk_Stop
    return *j;
  }
  UIRect& makeHandle() {
    GameObject& h = widget("Handle", {0, 0}, {60, 60}, &stick.gameObject());
    h.addComponent<Image>();
    stick.handle = h.getComponent<UIRect>();
    return *stick.handle;
  }
  int presses() const { return int(std::count(calls.begin(), calls.end(), "p.A")); }
  int releases() const { return int(std::count(calls.begin(), calls.end(), "p.B")); }
};

void expectAxes(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(UiJoystick, DragGivesAxesInTheUnitCircleAndTheCallbackFollows) {
  StickFixture f;
  const Vec2 c{640, 360};
  EXPECT_TRUE(f.down(c + Vec2{25, 0}).consumed);
  EXPECT_TRUE(f.stick.isHeld());
  EXPECT_EQ(f.presses(), 1);
  expectAxes(f.stick.axes(), {0.5f, 0});

  struct Step {
    Vec2 pointer;  // from the centre, screen pixels (y down)
    Vec2 axes;
  };
  const Step steps[] = {
      {{0, -25}, {0, 0.5f}},                // up is +1
      {{0, -400}, {0, 1}},                  // beyond the range: clamped
      {{100, 100}, {0.70711f, -0.70711f}},  // a diagonal is clamped to length 1, not per axis
      {{-30, 40}, {-0.6f, -0.8f}},
      {{0, 0}, {0, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.pointer.x << "," << s.pointer.y);
    EXPECT_TRUE(f.move(c + s.pointer).consumed);  // the stick has the pointer
    expectAxes(f.stick.axes(), s.axes);
    expectAxes(f.axisCalls.back(), s.axes);
    EXPECT_NEAR(f.handle.offset.x, s.axes.x * 50, 1e-3f);
    EXPECT_NEAR(f.handle.offset.y, -s.axes.y * 50, 1e-3f);
  }
  EXPECT_EQ(f.axisCalls.size(), 1 + std::size(steps));
  f.move(c);  // no change, no call
  EXPECT_EQ(f.axisCalls.size(), 1 + std::size(steps));

  f.move(c + Vec2{50, 0});
  EXPECT_TRUE(f.up(c + Vec2{50, 0}).consumed);
  EXPECT_FALSE(f.stick.isHeld());
  expectAxes(f.stick.axes(), {0, 0});
  expectAxes(f.axisCalls.back(), {0, 0});
  EXPECT_EQ(f.releases(), 1);
  EXPECT_EQ(f.presses(), 1);
}

TEST(UiJoystick, RangeScalesWithTheScreen) {
  StickFixture f;
  f.w.setScreenSize({2560, 1440});
  f.down({1280 + 50, 720});  // 50 px is half of the 100 px range at 2x
  expectAxes(f.stick.axes(), {0.5f, 0});
}

TEST(UiJoystick, SwitchingOffAHeldStickReleasesItOnceAndZeroesItsAxes) {
  struct Case {
    const char* name;
    bool byPointer;
    void (*off)(StickFixture&);
    void (*on)(StickFixture&);
  };
  auto disable = [](StickFixture& f) { f.stick.setEnabled(false); };
  auto enable = [](StickFixture& f) { f.stick.setEnabled(true); };
  auto hide = [](StickFixture& f) { f.stick.gameObject().setActive(false); };
  auto show = [](StickFixture& f) { f.stick.gameObject().setActive(true); };
  auto hideCanvas = [](StickFixture& f) { f.canvasObj.setActive(false); };
  auto showCanvas = [](StickFixture& f) { f.canvasObj.setActive(true); };
  const Case cases[] = {
      {"disable, pointer hold", true, disable, enable},
      {"disable, scripted hold", false, disable, enable},
      {"deactivate object, pointer hold", true, hide, show},
      {"deactivate parent, scripted hold", false, hideCanvas, showCanvas},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StickFixture f;
    if (c.byPointer)
      f.down({640 + 40, 360});
    else
      f.named(Kind::JoystickHold, "", {0.8f, 0});
    ASSERT_TRUE(f.stick.isHeld());

    c.off(f);
    EXPECT_FALSE(f.stick.isHeld());
    expectAxes(f.stick.axes(), {0, 0});
    expectAxes(f.axisCalls.back(), {0, 0});
    EXPECT_EQ(f.releases(), 1);

    // What would release it later releases nothing more; it cannot be held while off.
    f.move({640, 300});
    f.up({640, 300});
    f.named(Kind::JoystickRelease, "");
    EXPECT_FALSE(f.stick.hold({1, 0}));
    EXPECT_EQ(f.releases(), 1);
    expectAxes(f.stick.axes(), {0, 0});

    // Switched on again it is at rest until pressed anew.
    c.on(f);
    EXPECT_FALSE(f.stick.isHeld());
    f.named(Kind::JoystickHold, "Joystick", {0, 1});
    EXPECT_EQ(f.presses(), 2);
    expectAxes(f.stick.axes(), {0, 1});
  }
}

// A scene (or the world) going away with the stick held runs none of its release actions:
// the objects they act on go away with it, some of them before the stick.
TEST(UiJoystick, AHeldStickThatGoesAwayWithItsSceneRunsNoReleaseActions) {
  std::vector<std::string> calls, logs;
  auto f = std::make_unique<StickFixture>();
  f->named(Kind::JoystickHold, "", {0.8f, 0});
  ASSERT_TRUE(f->stick.isHeld());
  for (GameObject* o : f->w.objects())
    if (auto* j = o->getComponent<Journal>()) j->out = &calls;
  f->w.logHub().addSink([&](std::string_view l) { logs.emplace_back(l); });
  f.reset();
  EXPECT_TRUE(calls.empty()) << calls.front();
  for (const std::string& l : logs) EXPECT_EQ(l.find("release"), std::string::npos) << l;
}

TEST(UiJoystick, ScriptedHoldPressesOnceAndFollowsNewAxesUntilRelease) {
  StickFixture f;
  EXPECT_TRUE(f.named(Kind::JoystickHold, "", {0, 0.5f}).consumed);
  f.named(Kind::JoystickHold, "", {3, 4});  // clamped to length 1
  EXPECT_EQ(f.presses(), 1);
  expectAxes(f.stick.axes(), {0.6f, 0.8f});
  // Frames pass: the hold stays.
  for (int i = 0; i < 10; ++i) f.w.step(1.0f / 60);
  EXPECT_TRUE(f.stick.isHeld());
  EXPECT_TRUE(f.named(Kind::JoystickRelease, "").consumed);
  EXPECT_EQ(f.releases(), 1);
  expectAxes(f.stick.axes(), {0, 0});
  EXPECT_TRUE(f.logs.empty());

  f.named(Kind::JoystickHold, "Other", {1, 0});
  f.stick.setEnabled(false);
  f.named(Kind::JoystickHold, "", {1, 0});
  EXPECT_EQ(f.logs, (std::vector<std::string>{
                        "JoystickHold \"Other\": no joystick of that name",
                        "JoystickHold \"Joystick\": the joystick is disabled or inactive",
                    }));
}

TEST(UiJoystick, CallbacksMayUnsubscribeWhileRunning) {
  StickFixture f;
  int first = 0, second = 0;
  int id1 = 0;
  id1 = f.stick.subscribeAxis([&](Vec2) {
    ++first;
    f.stick.unsubscribeAxis(id1);
  });
  int id2 = f.stick.subscribeAxis([&](Vec2) { ++second; });
  f.stick.hold({0.5f, 0});
  f.stick.hold({0.6f, 0});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  f.stick.unsubscribeAxis(id2);
  f.stick.hold({0.7f, 0});
  EXPECT_EQ(second, 2);
}

TEST(UiJoystick, FindPrefersTheActiveStickOfThatName) {
  StickFixture f;
  EXPECT_EQ(Joystick::find(), &f.stick);
  EXPECT_EQ(Joystick::find("Look"), nullptr);
  f.stick.gameObject().setActive(false);
  GameObject& other = f.widget("Joystick", {0, 0}, {10, 10});
  auto* second = other.addComponent<Joystick>();
  EXPECT_EQ(Joystick::find(), second);
  other.setActive(false);
  EXPECT_EQ(Joystick::find(), &f.stick);  // an inactive one still answers (with zero axes)
}

TEST(UiJoystick, PressingTheHandleGrabsTheStick) {
  StickFixture f;
  f.down({640 + 10, 360});  // on the handle image, a child of the stick
  EXPECT_TRUE(f.stick.isHeld());
  expectAxes(f.stick.axes(), {0.2f, 0});
}

}  // namespace
}  // namespace ft::test
