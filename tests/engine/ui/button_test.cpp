// Buttons: bound actions, PressWidget, and pointer presses that widgets take from the
// colliders behind them.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace ft::test {
namespace {

using Kind = InputEvent::Kind;

// Drives buttons by direct press calls, pointer events and PressWidget input, and judges them by
// the Journal entries in f.calls, the lines in f.logs and the consumed flag of the returned event.
// A button's work is held in two parallel lists: entry i of calls runs on entry i of targets.
// makeButton puts an Image and a Button on one widget, and each test then fills in the two lists.
// The later tests cover which of several buttons is chosen and how the tint follows the pointer.
Button& makeButton(UiFixture& f, const std::string& name, Vec2 offset, Vec2 size,
                   GameObject* parent = nullptr) {
  GameObject& o = f.widget(name, offset, size, parent);
  o.addComponent<Image>();
  return *o.addComponent<Button>();
}

TEST(UiButton, PressRunsEveryActionInOrderThroughTheRegistryAndSetActive) {
  UiFixture f;
  Journal& a = f.journal("A", "a");
  Journal& b = f.journal("B", "b");
  GameObject& panel = f.w.createObject("Panel");
  GameObject& dialog = f.w.createObject("Dialog");
  dialog.setActive(false);
  Button& btn = makeButton(f, "Play", {0, 0}, {100, 40});
  // Paired by index with calls: Journal.B runs on b, SetActive(false) on panel, Journal.A on a,
  // SetActive(true) on dialog and Journal.A on b. The journals therefore read b.B, a.A, b.A, and
  // the two SetActive entries show only in activeSelf.
  btn.targets = {&b.gameObject(), &panel, &a.gameObject(), &dialog, &b.gameObject()};
  btn.calls = {"Journal.B", "SetActive(false)", "Journal.A", "SetActive(true)", "Journal.A"};
  // Looking for problems must not run the actions: f.calls below holds just the entries of the one
  // press.
  EXPECT_TRUE(btn.actionProblems().empty());

  btn.press();
  EXPECT_EQ(f.calls, (std::vector<std::string>{"b.B", "a.A", "b.A"}));
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_TRUE(f.logs.empty());
}

TEST(UiButton, UnresolvableActionsLogOneLineEachNamingTheButtonAndTheRestStillRun) {
  struct Bad {
    const char* call;
    bool withTarget;
    const char* line;
  };
  // Each bad call is entry 0 of its button, which the lines count as action 1. In the Button.press
  // case the type is known but the target "A" does not carry it, so its line differs from the one
  // for an unknown type.
  const Bad cases[] = {
      {"Journal.A", false, "Button \"Quit\" action 1 \"Journal.A\": no target object"},
      {"Nothing.A", true, "Button \"Quit\" action 1 \"Nothing.A\": unknown component type Nothing"},
      {"Journal.C", true, "Button \"Quit\" action 1 \"Journal.C\": Journal has no operation C"},
      {"Button.press", true,
       "Button \"Quit\" action 1 \"Button.press\": \"A\" has no Button component"},
      {"SetActive(maybe)", true,
       "Button \"Quit\" action 1 \"SetActive(maybe)\": not \"Type.Operation\" or "
       "\"SetActive(true|false)\""},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.call);
    UiFixture f;
    Journal& a = f.journal("A", "a");
    Button& btn = makeButton(f, "Quit", {0, 0}, {10, 10});
    // The second action is valid and has a target in each case, so a.B in f.calls shows that the
    // press went on past the bad entry.
    btn.targets = {c.withTarget ? Ref<GameObject>(&a.gameObject()) : Ref<GameObject>(),
                   &a.gameObject()};
    btn.calls = {c.call, "Journal.B"};
    btn.press();
    EXPECT_EQ(f.logs, (std::vector<std::string>{c.line}));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"a.B"}));
    // The same line comes from the check as from the press, so a problem can be listed without
    // pressing the button.
    EXPECT_EQ(btn.actionProblems(), (std::vector<std::string>{c.line}));
  }
}

TEST(UiButton, ActionOnADestroyedTargetIsReportedNotFollowed) {
  UiFixture f;
  Journal& a = f.journal("A", "a");
  Button& btn = makeButton(f, "Go", {0, 0}, {10, 10});
  btn.targets = {&a.gameObject()};
  btn.calls = {"Journal.A"};
  f.w.destroy(a.gameObject());
  f.w.step(1.0f / 60);
  // The button still lists the destroyed object, and that reference must read as empty: the line
  // is the same as for a target that was not set.
  btn.press();
  EXPECT_TRUE(f.calls.empty());
  EXPECT_EQ(f.logs,
            (std::vector<std::string>{"Button \"Go\" action 1 \"Journal.A\": no target object"}));
}

TEST(UiButton, PointerDownOverAButtonPressesItAndIsConsumedOutsideItIsNot) {
  UiFixture f;
  Journal& a = f.journal("A", "a");
  Button& btn = makeButton(f, "Tap", {0, 0}, {100, 40});  // 590..690 x 340..380
  btn.targets = {&a.gameObject()};
  btn.calls = {"Journal.A"};

  InputEvent inside = f.down({600, 350});
  EXPECT_TRUE(inside.consumed);   // a collider behind would not be tapped
  EXPECT_EQ(f.calls.size(), 1u);  // pressed on the way down
  EXPECT_TRUE(btn.held());
  // The release that ends a taken press is consumed too, and it does not run the actions again:
  // the count is still 1 below.
  EXPECT_TRUE(f.up({600, 350}).consumed);
  EXPECT_FALSE(btn.held());

  EXPECT_FALSE(f.down({100, 100}).consumed);
  EXPECT_FALSE(f.up({100, 100}).consumed);
  EXPECT_EQ(f.calls.size(), 1u);

  // Rapid taps each count.
  for (int i = 0; i < 3; ++i) {
    f.down({650, 370});
    f.up({650, 370});
  }
  EXPECT_EQ(f.calls.size(), 4u);
}

TEST(UiButton, WhatTakesAPointerPress) {
  // Each case: a scene change, then whether a press at the centre is consumed and
  // whether the button runs.
  struct Case {
    const char* name;
    // Lambdas without captures convert to this pointer. It is called once the button is complete
    // and before the press.
    void (*arrange)(UiFixture&, Button&);
    bool consumed;
    bool pressed;
  };
  // Widgets added by a case come after the button, so on the same canvas a 400x400 one lies over
  // its 100x40 box. Three cases are consumed without running the button: the one that is not
  // interactable, and the two where an image on the same or a higher canvas covers it.
  const Case cases[] = {
      {"plain", [](UiFixture&, Button&) {}, true, true},
      {"inactive object", [](UiFixture&, Button& b) { b.gameObject().setActive(false); }, false,
       false},
      {"inactive canvas", [](UiFixture& f, Button&) { f.canvasObj.setActive(false); }, false,
       false},
      {"not interactable: its image still blocks",
       [](UiFixture&, Button& b) { b.interactable = false; }, true, false},
      {"image covering it swallows",
       [](UiFixture& f, Button&) {
         f.widget("Cover", {0, 0}, {400, 400}).addComponent<Image>();
       },
       true, false},
      {"cover without raycastTarget lets it through",
       [](UiFixture& f, Button&) {
         f.widget("Hint", {0, 0}, {400, 400}).addComponent<Image>()->raycastTarget = false;
       },
       true, true},
      {"text on top lets it through",
       [](UiFixture& f, Button&) {
         f.widget("Label", {0, 0}, {400, 400}).addComponent<Text>();
       },
       true, true},
      {"child icon passes the press up to its button",
       [](UiFixture& f, Button& b) {
         f.widget("Icon", {0, 0}, {20, 20}, &b.gameObject()).addComponent<Image>();
       },
       true, true},
      {"cover on a lower canvas stays under it",
       [](UiFixture& f, Button&) {
         GameObject& back = f.w.createObject("Back");
         // Created after the fixture's canvas yet sorted below it, so creation order must not
         // decide between canvases.
         back.addComponent<Canvas>()->sortOrder = -1;
         f.widget("Cover", {0, 0}, {400, 400}, &back).addComponent<Image>();
       },
       true, true},
      {"cover on a higher canvas swallows",
       [](UiFixture& f, Button&) {
         GameObject& front = f.w.createObject("Front");
         front.addComponent<Canvas>()->sortOrder = 1;
         f.widget("Cover", {0, 0}, {400, 400}, &front).addComponent<Image>();
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    Journal& a = f.journal("A", "a");
    Button& btn = makeButton(f, "Tap", {0, 0}, {100, 40});
    btn.targets = {&a.gameObject()};
    btn.calls = {"Journal.A"};
    c.arrange(f, btn);
    // The button is centred on the 1280x720 screen, so 640,360 hits its middle and also lies
    // inside each widget a case adds.
    EXPECT_EQ(f.down({640, 360}).consumed, c.consumed);
    EXPECT_EQ(f.calls.size(), c.pressed ? 1u : 0u);
    f.up({640, 360});
  }
}

TEST(UiButton, PressWidgetPressesOnlyAnActiveInteractableButton) {
  UiFixture f;
  Journal& a = f.journal("A", "a");
  Button& btn = makeButton(f, "Restart_BT", {0, 0}, {100, 40});
  btn.targets = {&a.gameObject()};
  btn.calls = {"Journal.A"};

  EXPECT_TRUE(f.named(Kind::PressWidget, "Restart_BT").consumed);
  EXPECT_EQ(f.calls.size(), 1u);
  EXPECT_TRUE(f.logs.empty());

  btn.gameObject().setActive(false);
  // An inactive button is still found by its name: the event is consumed and a line is logged, but
  // no action runs.
  EXPECT_TRUE(f.named(Kind::PressWidget, "Restart_BT").consumed);
  EXPECT_EQ(f.calls.size(), 1u);
  // Made active again first, so that the next line is about interactable and not about the
  // inactive object.
  btn.gameObject().setActive(true);
  btn.interactable = false;
  f.named(Kind::PressWidget, "Restart_BT");
  f.named(Kind::PressWidget, "Nope");
  EXPECT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(f.logs, (std::vector<std::string>{
                        "PressWidget \"Restart_BT\": the button is inactive",
                        "PressWidget \"Restart_BT\": the button is not interactable",
                        "PressWidget \"Nope\": no button of that name",
                    }));
}

TEST(UiButton, PressWidgetPrefersTheActiveOfTwoSameNamedButtons) {
  UiFixture f;
  Journal& a = f.journal("A", "a");
  Journal& b = f.journal("B", "b");
  // The inactive button is made first, so a lookup that stopped at the first match would miss the
  // one that can be pressed.
  Button& hidden = makeButton(f, "OK", {0, 0}, {10, 10});
  hidden.targets = {&a.gameObject()};
  hidden.calls = {"Journal.A"};
  hidden.gameObject().setActive(false);
  Button& shown = makeButton(f, "OK", {0, 0}, {10, 10});
  shown.targets = {&b.gameObject()};
  shown.calls = {"Journal.B"};
  f.named(Kind::PressWidget, "OK");
  EXPECT_EQ(f.calls, (std::vector<std::string>{"b.B"}));
}

TEST(UiButton, DefaultButtonIsTheTopmostVisibleOne) {
  UiFixture f;
  EXPECT_EQ(f.ui.defaultButton(), nullptr);
  // With no default button the call returns false and does nothing else.
  EXPECT_FALSE(f.ui.pressDefaultButton());
  Button& first = makeButton(f, "First", {0, 0}, {10, 10});
  first.defaultButton = true;
  // Made later at the same place, so it lies above First and is chosen while both are active.
  // Hiding it hands the choice back to First.
  Button& dialog = makeButton(f, "Dialog", {0, 0}, {10, 10});
  dialog.defaultButton = true;
  EXPECT_EQ(f.ui.defaultButton(), &dialog);
  dialog.gameObject().setActive(false);
  EXPECT_EQ(f.ui.defaultButton(), &first);
}

TEST(UiButton, PointerTintsShowHoverAndPress) {
  UiFixture f;
  Button& btn = makeButton(f, "Tap", {0, 0}, {100, 40});
  EXPECT_EQ(btn.tint(), btn.normalColor);
  f.move({640, 360});
  EXPECT_EQ(btn.tint(), btn.hoverColor);
  f.down({640, 360});
  EXPECT_EQ(btn.tint(), btn.pressedColor);
  f.up({640, 360});
  // After the release the pointer is still over the button, so the normal colour is expected only
  // once it has moved away.
  f.move({10, 10});
  EXPECT_EQ(btn.tint(), btn.normalColor);
}

}  // namespace
}  // namespace ft::test
