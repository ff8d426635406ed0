// Timed routines: scaled waits, frames, ownership and cancellation.
#include <gtest/gtest.h>

#include "fixture_scenes.h"
#include "recorder.h"

namespace ft::test {
namespace {

// Starts coroutines on a Runner, steps the world, and checks when they resume, whose life they
// share and that their locals are destroyed. A Probe living inside a coroutine adds to a counter
// when it goes, whether the routine finished or was cut short. resumedAt records the resumptions,
// and the world's routineCount shows what is still pending.
struct Probe {
  int* count;
  explicit Probe(int* c) : count(c) {}
  ~Probe() { ++*count; }
};

class Runner : public Behaviour {
 public:
  std::vector<uint64_t> resumedAt;
  int destructed = 0;
  // Can be pointed elsewhere, because a destroyed Runner takes its own counter with it; the test
  // that destroys one reads a local variable instead.
  int* destructedCounter = &destructed;
  int loops = 0;
  Routine waitThenMark(double s) {
    Probe p(destructedCounter);
    co_await wait(s);
    resumedAt.push_back(Time::frameCount());
  }
  Routine everyFrame(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      resumedAt.push_back(Time::frameCount());
    }
  }
  Routine loop() {
    co_await wait(0.1);
    ++loops;
    // Starts a new routine and then ends, so passes follow one another instead of nesting.
    startRoutine(loop());
  }
  Routine deactivateSelf() {
    Probe p(destructedCounter);
    co_await nextFrame();
    // The body is running when it switches off its own object, so it cannot be torn down until it
    // next suspends.
    gameObject().setActive(false);
    resumedAt.push_back(999);  // still runs to its next suspension
    co_await nextFrame();
    resumedAt.push_back(1000);  // never reached
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override { world.logHub().setEcho(false); }
  World world;
  Runner* make(const char* n = "r") { return world.createObject(n).addComponent<Runner>(); }
};

TEST_F(Routines, ScaledWaitResumesOnTheFirstFrameAtOrPastItsTime) {
  struct Case {
    double wait;
    uint64_t frame;  // at 60 frames a second, started in frame 1
  } cases[] = {{0, 2}, {0.01, 2}, {1.0 / 60, 2}, {0.5, 31}, {1.0, 61}};
  // The routine starts after frame 1, so 0.5 s, or 30 frames, ends in frame 31. A wait of zero
  // still resumes no earlier than the next frame, and a wait of exactly one frame must not slip to
  // the third through rounding.
  for (const Case& c : cases) {
    World w;
    w.logHub().setEcho(false);
    auto* r = w.createObject("r").addComponent<Runner>();
    w.step(1.0f / 60);
    r->startRoutine(r->waitThenMark(c.wait));
    frames(w, 100);
    ASSERT_EQ(r->resumedAt.size(), 1u) << c.wait;
    EXPECT_EQ(r->resumedAt[0], c.frame) << "wait " << c.wait;
  }
}

TEST_F(Routines, WaitsHoldAtTimeScaleZeroWhileNextFrameAdvances) {
  auto* a = make("a");
  auto* b = make("b");
  world.step(1.0f / 60);
  a->startRoutine(a->waitThenMark(0.1));
  b->startRoutine(b->everyFrame(5));
  world.setTimeScale(0);
  frames(world, 30);
  EXPECT_TRUE(a->resumedAt.empty());
  EXPECT_EQ(b->resumedAt.size(), 5u);
  world.setTimeScale(1);
  // A wait of 0.1 s is six frames; the seventh leaves room for rounding.
  frames(world, 7);
  EXPECT_EQ(a->resumedAt.size(), 1u);
}

TEST_F(Routines, ARoutineThatRestartsItselfLoops) {
  auto* r = make();
  r->startRoutine(r->loop());
  frames(world, 61);  // ~1 s
  EXPECT_NEAR(r->loops, 10, 1);
  // Each pass is over once it has started the next, so only one is ever pending.
  EXPECT_EQ(world.routineCount(), 1u);
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerEndsItsRoutinesAndRunsDestructors) {
  for (bool destroy : {false, true}) {
    World w;
    w.logHub().setEcho(false);
    auto* r = w.createObject("r").addComponent<Runner>();
    int destructed = 0;
    r->destructedCounter = &destructed;
    r->startRoutine(r->waitThenMark(1.0));
    frames(w, 10);
    if (destroy) {
      w.destroy(r->gameObject());
      // Destruction waits for the end of a frame, so a step is needed here, whereas deactivation
      // below must end the routine at once.
      frames(w, 1);
      EXPECT_EQ(destructed, 1);
    } else {
      r->gameObject().setActive(false);
      EXPECT_EQ(destructed, 1);
      r->gameObject().setActive(true);
      // Two seconds, twice the wait, so a routine that had survived would have shown itself.
      frames(w, 120);
      EXPECT_TRUE(r->resumedAt.empty()) << "a routine must not come back with its object";
    }
    EXPECT_EQ(w.routineCount(), 0u);
  }
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
  auto* r = make();
  r->startRoutine(r->deactivateSelf());
  frames(world, 5);
  EXPECT_EQ(r->resumedAt, (std::vector<uint64_t>{999}));
  EXPECT_EQ(r->destructed, 1);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, ARoutineBelongsToTheBehaviourItWasStartedOn) {
  auto* owner = make("owner");
  auto* other = make("other");
  // `owner`'s method, started on `other`: it lives and dies with `other`.
  other->startRoutine(owner->waitThenMark(0.5));
  // The method still writes to the owner's resumedAt, but its lifetime hangs on the other object,
  // so this must not stop it. The 40 frames, 0.667 s, are enough for the wait to end.
  owner->gameObject().setActive(false);
  frames(world, 40);
  EXPECT_EQ(owner->resumedAt.size(), 1u);

  other->startRoutine(owner->waitThenMark(0.5));
  other->gameObject().setActive(false);
  frames(world, 40);
  // Still one: the second routine ended together with the object it was started on.
  EXPECT_EQ(owner->resumedAt.size(), 1u);
}

TEST_F(Routines, StopRoutineEndsOnlyThatOne) {
  auto* r = make();
  RoutineId a = r->startRoutine(r->waitThenMark(0.2));
  r->startRoutine(r->waitThenMark(0.3));
  r->stopRoutine(a);
  frames(world, 30);
  // Both waits, 12 and 18 frames, fit into the 30, so a stop without effect would give two
  // entries.
  EXPECT_EQ(r->resumedAt.size(), 1u);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothing) {
  auto* r = make();
  r->gameObject().setActive(false);
  // An id of 0 means that nothing was started.
  EXPECT_EQ(r->startRoutine(r->waitThenMark(0.1)), 0u);
  // The Probe is made in the body, so a count of zero shows that the body was never entered.
  EXPECT_EQ(r->destructed, 0);  // never ran
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, DelayedCallByNameRunsOnceAfterItsScaledDelay) {
  registerRecorder();
  journal().clear();
  auto* rec = world.createObject("x").addComponent<Recorder>();
  world.step(1.0f / 60);
  // Drops the entries from waking and starting, so that Ping alone can appear from here on.
  journal().clear();
  rec->invoke("Ping", 0.5f);
  frames(world, 29);
  EXPECT_TRUE(journal().empty());
  world.setTimeScale(0);
  frames(world, 60);
  EXPECT_TRUE(journal().empty());
  world.setTimeScale(1);
  // The delay is used up in the first frames; the rest of the second would reveal a repeated call.
  frames(world, 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.Ping"}));
}

TEST_F(Routines, DelayedCallOfAnUnknownOperationIsRefusedWithALogLine) {
  registerRecorder();
  std::vector<std::string> lines;
  world.logHub().addSink([&](std::string_view l) { lines.emplace_back(l); });
  auto* rec = world.createObject("x").addComponent<Recorder>();
  rec->invoke("NoSuchThing", 0.1f);
  // No step has run, so the refusal must come from invoke itself and not when the delay ends.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchThing"), std::string::npos);
}

}  // namespace
}  // namespace ft::test
