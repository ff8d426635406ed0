// Key shortcuts: a key going down presses the button on the same object, as a tap on
// it would, and only when the button could be tapped.
#include <gtest/gtest.h>

#include "core/reflect.h"
#include "ui/key_shortcut.h"
#include "ui_fixture.h"

namespace ft::test {
namespace {

using Kind = InputEvent::Kind;

void keyDown(UiFixture& f, Key k) {
  InputEvent e;
  e.kind = Kind::KeyDown;
  e.key = k;
  f.w.queueInput(e);
  e.kind = Kind::KeyUp;
  f.w.queueInput(e);
  f.w.step(1.0f / 60);
}

TEST(UiKeyShortcut, ItsKeysPressTheButtonOncePerPressWhileItCouldBeTapped) {
  struct Case {
    const char* what;
    bool interactable, active;
    Key key;
    size_t presses;
  };
  for (const Case& c : {Case{"its first key", true, true, Key::A, 1},
                        Case{"its second key", true, true, Key::Left, 1},
                        Case{"another key", true, true, Key::D, 0},
                        Case{"not interactable", false, true, Key::A, 0},
                        Case{"inactive", true, false, Key::A, 0}}) {
    SCOPED_TRACE(c.what);
    UiFixture f;
    Journal& j = f.journal("J", "j");
    GameObject& o = f.widget("Jump", {0, 0}, {100, 60});
    o.addComponent<Image>();
    auto* b = o.addComponent<Button>();
    b->targets = {&j.gameObject()};
    b->calls = {"Journal.A"};
    b->interactable = c.interactable;
    o.addComponent<KeyShortcut>()->keys = {"A", "Left"};
    o.setActive(c.active);
    f.w.step(1.0f / 60);
    keyDown(f, c.key);
    f.w.step(1.0f / 60);  // held or released, no further press
    EXPECT_EQ(f.calls.size(), c.presses);
  }
}

TEST(UiKeyShortcut, AnUnknownKeyNameInSceneDataIsLoggedAndIgnored) {
  UiFixture f;
  GameObject& o = f.widget("Jump", {0, 0}, {100, 60});
  auto* s = o.addComponent<KeyShortcut>();
  const FieldInfo* keys = f.types.find("KeyShortcut")->field("keys");
  ASSERT_NE(keys, nullptr);
  keys->set(*s, FieldValue(FieldArray{FieldValue(std::string("A")), FieldValue(std::string("Q"))}));
  ASSERT_EQ(f.logs.size(), 1u);
  EXPECT_NE(f.logs[0].find("\"Q\""), std::string::npos);
  keyDown(f, Key::A);  // no button on it: nothing to press, nothing breaks
}

}  // namespace
}  // namespace ft::test
