// Engine systems run in their stated order, whatever order they were added in, and a
// system may take input events before the world applies them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world.h"

namespace ft::test {
namespace {

// Steps a World with recording systems to check the order they are called in and what becomes of
// input that one of them takes. Tracers append their phase and name to one shared log, which is
// then compared whole. KeyTaker marks key presses as consumed in captureInput, and Seen counts the
// events that are left when input runs.
struct Tracer : System {
  Tracer(std::vector<std::string>& log, std::string name, SystemOrder order)
      : log_(log), name_(std::move(name)), order_(order) {}
  SystemOrder order() const override { return order_; }
  void input(std::vector<InputEvent>&) override { log_.push_back("input " + name_); }
  void update(float) override { log_.push_back("update " + name_); }
  void endFrame() override { log_.push_back("end " + name_); }

  std::vector<std::string>& log_;
  std::string name_;
  SystemOrder order_;
};

template <int N>
struct Slot : Tracer {
  using Tracer::Tracer;
};

TEST(Systems, RunByTheirOrderThenByWhenTheyWereAdded) {
  // Declared before the world because the tracers hold a reference to it and must not outlive it.
  std::vector<std::string> log;
  World w;
  w.addSystem<Slot<0>>(log, "game", SystemOrder::Game);
  w.addSystem<Slot<1>>(log, "physics", SystemOrder::Physics);
  w.addSystem<Slot<2>>(log, "game2", SystemOrder::Game);
  w.addSystem<Slot<3>>(log, "ui", SystemOrder::Ui);
  w.step(1.0f / 60);
  // One step runs a whole phase across the systems before the next phase begins; game precedes
  // game2 because it was added first.
  const std::vector<std::string> want = {
      "input ui",    "input physics", "input game", "input game2", "update ui", "update physics",
      "update game", "update game2",  "end ui",     "end physics", "end game",  "end game2"};
  EXPECT_EQ(log, want);
}

// Takes every key press before the world sees it.
struct KeyTaker : System {
  bool on = true;
  void captureInput(std::vector<InputEvent>& events) override {
    for (InputEvent& e : events)
      if (on && e.kind == InputEvent::Kind::KeyDown) e.consumed = true;
  }
};
struct Seen : System {
  size_t events = 0;
  void input(std::vector<InputEvent>& ev) override { events += ev.size(); }
};

TEST(Systems, AnEventTakenBeforeTheWorldAppliesItChangesNoInputState) {
  // The untaken pass is the control: it proves the same key does set the state when nobody
  // consumes it.
  for (bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "taken" : "left");
    World w;
    w.addSystem<KeyTaker>().on = taken;
    Seen& seen = w.addSystem<Seen>();
    InputEvent back;
    back.kind = InputEvent::Kind::KeyDown;
    back.key = Key::Back;
    InputEvent press;
    press.kind = InputEvent::Kind::PointerDown;
    w.queueInput(back);
    w.queueInput(press);
    w.step(1.0f / 60);
    EXPECT_EQ(w.input().backKeyDown(), !taken);
    EXPECT_TRUE(w.input().pointerDown()) << "only the key was taken";
    // Two events are queued; a consumed key no longer reaches input, which leaves the pointer
    // press.
    EXPECT_EQ(seen.events, taken ? 1u : 2u);
  }
}

}  // namespace
}  // namespace ft::test
