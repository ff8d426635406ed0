// The state machine with the fixture controller "Test": bool and trigger
// transitions, exit times, "any" transitions, normalized time and its queries.
#include "anim_fixture.h"

namespace ft::test {
namespace {

constexpr float kDt = 0.125f;

class AnimatorTest : public AnimWorld {
 protected:
  AnimatorTest() : fig(makeFigure("Runner")) {
    sm = fig.addComponent<Animator>();
    sm->controller = "Test";
  }
  void step(int n = 1) { frames(n, kDt); }
  GameObject& fig;
  Animator* sm;
};

TEST_F(AnimatorTest, BoolsMoveBetweenStatesOnEveryLayer) {
  EXPECT_EQ(sm->currentStateName(), "Idle");
  EXPECT_EQ(sm->currentStateName(1), "Still");
  EXPECT_TRUE(sm->getBool("grounded"));  // its default
  sm->setBool("walk", true);
  step();
  EXPECT_TRUE(sm->isInState("Walk"));
  EXPECT_TRUE(sm->isInState("Waving", 1));
  step(2);  // Walk runs at speed 2: one second of the 1 s clip per half second
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 0.5f);
  EXPECT_NEAR(fig.transform().localPosition().x, 5, 1e-4f);  // the state's clip poses the figure
  EXPECT_LT(angleBetween(part(fig, "Arm").localRotation(), Quat::euler({0, 0, 90})), 0.1f);
  sm->setBool("walk", false);
  step();
  EXPECT_TRUE(sm->isInState("Idle"));
  EXPECT_TRUE(sm->isInState("Waving", 1));  // no way back on that layer
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsUsedUp) {
  sm->setTrigger("go");
  step();
  EXPECT_TRUE(sm->isInState("Once"));
  step(3);  // "Once -> Idle" also waits for "go": it was consumed, so we stay
  EXPECT_TRUE(sm->isInState("Once"));
  sm->setTrigger("go");
  step();
  EXPECT_TRUE(sm->isInState("Idle"));
  step(3);
  EXPECT_TRUE(sm->isInState("Idle"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesWaitsUntilOneDoesOrItIsReset) {
  sm->setBool("walk", true);
  step();
  sm->setTrigger("go");  // nothing leaves Walk on "go"
  step(2);
  EXPECT_TRUE(sm->isInState("Walk"));
  sm->setBool("walk", false);
  step();
  EXPECT_TRUE(sm->isInState("Idle"));
  step();
  EXPECT_TRUE(sm->isInState("Once"));  // the waiting trigger fired from Idle

  sm->setTrigger("go");
  sm->resetTrigger("go");
  step(2);
  EXPECT_TRUE(sm->isInState("Once"));
}

TEST_F(AnimatorTest, NormalizedTimePassesOneOnceANonLoopingStatePlayedThrough) {
  sm->setTrigger("go");
  step();  // enters Once at time 0
  step(8);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 1.0f);
  step();
  EXPECT_GT(sm->normalizedTime(), 1.0f);
  EXPECT_NEAR(fig.transform().localPosition().x, 10, 1e-4f);  // holds the end pose
  step(8);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 2.125f);
  EXPECT_NEAR(fig.transform().localPosition().x, 10, 1e-4f);
}

TEST_F(AnimatorTest, ALoopingStateCountsLoopsInTheIntegerPart) {
  sm->setBool("walk", true);
  step();
  step(5);  // 0.625 s at speed 2
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 1.25f);
  EXPECT_NEAR(fig.transform().localPosition().x, 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeOfANonLoopingStateWaitsForItsConditionsToo) {
  sm->setTrigger("toExit");
  step();
  ASSERT_TRUE(sm->isInState("Exit"));
  step(3);
  EXPECT_TRUE(sm->isInState("Exit"));  // 0.375 < 0.5
  sm->setBool("grounded", false);
  step(3);
  EXPECT_TRUE(sm->isInState("Exit"));  // past the exit time, but not grounded
  sm->setBool("grounded", true);
  step();
  EXPECT_TRUE(sm->isInState("After"));
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsTakenOncePerLoop) {
  sm->setTrigger("toLoopExit");
  step();
  ASSERT_TRUE(sm->isInState("LoopExit"));
  sm->setBool("grounded", false);
  step(7);  // 0.875: passed 0.75 while not grounded
  sm->setBool("grounded", true);
  step(6);  // 1.625: not yet the next loop's exit point
  EXPECT_TRUE(sm->isInState("LoopExit"));
  step();  // 1.75
  EXPECT_TRUE(sm->isInState("After"));
}

TEST_F(AnimatorTest, AnAnyStateTransitionEntersItsStateOnce) {
  sm->setBool("walk", true);
  step();
  sm->setBool("dead", true);
  step();
  ASSERT_TRUE(sm->isInState("Dead"));
  step(12);  // "dead" stays true: Dead is not entered again and again
  EXPECT_TRUE(sm->isInState("Dead"));
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 1.5f);
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersAreLoggedOnceAndIgnored) {
  for (int i = 0; i < 3; ++i) {
    sm->setBool("isRunning", true);
    sm->setTrigger("walk");
    sm->setBool("go", true);
  }
  EXPECT_FALSE(sm->getBool("isRunning"));
  EXPECT_FALSE(sm->hasParameter("isRunning"));
  step(2);
  EXPECT_TRUE(sm->isInState("Idle"));
  EXPECT_EQ(countLines("Animator on 'Runner': no parameter 'isRunning' in controller 'Test'"), 1u);
  EXPECT_EQ(countLines("parameter 'walk' is a bool, not a trigger"), 1u);
  EXPECT_EQ(countLines("parameter 'go' is a trigger, not a bool"), 1u);
}

TEST_F(AnimatorTest, PlayEntersAStateByName) {
  sm->play("Empty");
  step(4);
  EXPECT_TRUE(sm->isInState("Empty"));
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 0.5f);  // a state without a clip lasts 1 s
  sm->play("Empty");                            // already there: keeps its time
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 0.5f);
  sm->play("Nowhere");
  sm->play("Nowhere");
  sm->play("Still", 7);
  EXPECT_TRUE(sm->isInState("Empty"));
  EXPECT_EQ(countLines("no state 'Nowhere' in layer 0"), 1u);
  EXPECT_EQ(countLines("no layer 7"), 1u);
}

TEST_F(AnimatorTest, DisabledPausedOrStoppedItHoldsItsTime) {
  sm->setBool("walk", true);
  step(2);
  float n = sm->normalizedTime();
  sm->setEnabled(false);
  sm->setBool("walk", false);
  step(3);
  EXPECT_TRUE(sm->isInState("Walk"));
  EXPECT_FLOAT_EQ(sm->normalizedTime(), n);
  sm->setEnabled(true);
  sm->setBool("walk", true);
  world.setTimeScale(0);
  step(3);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), n);
  world.setTimeScale(1);
  sm->speed = 0;
  step(3);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), n);
  sm->speed = 0.5f;
  step(1);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), n + 0.125f);
}

TEST_F(AnimatorTest, AMissingControllerIsLoggedOnceAndAChangedOneIsTakenUp) {
  sm->controller = "Nope";
  sm->setBool("walk", true);
  step(2);
  EXPECT_EQ(sm->currentStateName(), "");
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 0);
  EXPECT_EQ(sm->layerCount(), 0);
  EXPECT_EQ(countLines("Animator on 'Runner': controller skipped: no controller 'Nope'"), 1u);
  sm->controller = "Other";
  EXPECT_TRUE(sm->isInState("Only"));
  EXPECT_TRUE(sm->getBool("walk"));  // Other's default
  step(2);
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, AStateWithoutAClipKeepsTimeAndLeavesOnAChangeWhilePosesAreWritten) {
  // One layer whose resting state has no clip: a crowd's state machine, whose clip
  // player poses the figure. Standing still it only counts time; a parameter change
  // still takes it to the state that poses, and back.
  sm->controller = "RestAndSlide";
  step(4);
  EXPECT_TRUE(sm->isInState("Rest"));
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 4 * kDt);
  EXPECT_FLOAT_EQ(fig.transform().localPosition().x, 0);
  sm->setBool("walk", true);
  step(3);
  EXPECT_TRUE(sm->isInState("Slide"));
  const float early = fig.transform().localPosition().x;
  step(2);  // settled in the state by now: it still poses every frame
  const float slid = fig.transform().localPosition().x;
  EXPECT_GT(early, 0) << "the sliding state did not pose the figure";
  EXPECT_GT(slid, early) << "the sliding state stopped posing the figure";
  sm->setBool("walk", false);
  step(2);
  EXPECT_TRUE(sm->isInState("Rest"));
  EXPECT_FLOAT_EQ(sm->normalizedTime(), 1 * kDt);
  EXPECT_FLOAT_EQ(fig.transform().localPosition().x, slid) << "resting wrote a pose";
}

TEST_F(AnimatorTest, AClipPlayerOnTheSameFigureHasTheLastWord) {
  auto* legacy = fig.addComponent<Animation>();
  legacy->clips = {"SlideClamp"};
  legacy->play("SlideClamp");
  sm->setBool("walk", true);  // Walk also drives the root's position
  step(3);
  EXPECT_NEAR(fig.transform().localPosition().x, 3.75f, 1e-4f);
}

// A layer's pose that the figure's clip player overwrites in the same update is left to
// it; any track the clip player does not pose must still come from the state machine.
TEST_F(AnimatorTest, APoseLeftToTheClipPlayerIsOnlyOneItOverwrites) {
  struct Case {
    const char* name;
    const char* clip;  // what the clip player plays; null: no clip player
    bool stop, disable;
    size_t left;      // layer poses left to it
    bool rootFromSm;  // the root's position is the Walk state's
    bool armFromSm;   // the arm's rotation is the Waving state's
  };
  const Case cases[] = {
      {"covers the base layer", "SlideClamp", false, false, 1, false, true},
      {"covers the arms layer", "Wave", false, false, 1, true, false},
      {"stopped", "SlideClamp", true, false, 0, true, true},
      {"disabled", "SlideClamp", false, true, 0, true, true},
      {"none", nullptr, false, false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& f = makeFigure("Runner");
    auto* m = f.addComponent<Animator>();
    m->controller = "Test";
    m->setBool("walk", true);  // Walk poses the root, Waving the arm
    Animation* p = nullptr;
    if (c.clip) {
      p = f.addComponent<Animation>();
      p->clips = {c.clip};
      p->play(c.clip);
      if (c.stop) p->stop();
      if (c.disable) p->setEnabled(false);
    }
    step(3);
    EXPECT_EQ(world.system<AnimSystem>()->posesLeftToClipPlayers(), c.left);
    // Walk (speed 2) is 0.5 s into SlideLoop; the clip player 0.375 s into its clip.
    const float smX = 5, playerX = 3.75f;
    EXPECT_NEAR(f.transform().localPosition().x, c.rootFromSm ? smX : playerX, 1e-4f);
    // Waving entered on the first step: 0.25 s into Wave, the arm at 90 degrees; the clip
    // player's Wave is 0.375 s in, at 45.
    const Quat arm = part(f, "Arm").localRotation();
    EXPECT_LT(angleBetween(arm, Quat::euler({0, 0, c.armFromSm ? 90.0f : 45.0f})), 0.1f);
    world.destroy(f);
    step();
  }
}

// A track that switches an object off runs its callbacks inside the update; one that stops
// a figure's clip player before it poses leaves the state machine's pose to be written.
class StopsOnDisable : public Behaviour {
 public:
  Ref<Animation> target;
  void OnDisable() override {
    if (target) target->stop();
  }
};

TEST_F(AnimatorTest, APoseLeftToAClipPlayerStoppedMidUpdateIsWrittenAfterAll) {
  GameObject& switcher = makeFigure("Switcher");
  auto* parts = switcher.addComponent<Animation>();
  parts->clips = {"Parts"};
  parts->play("Parts");                     // switches its lamp off at 0.5 s
  auto* p = fig.addComponent<Animation>();  // after the switcher's in the update
  p->clips = {"SlideClamp"};
  p->play("SlideClamp");
  part(switcher, "Lamp").gameObject().addComponent<StopsOnDisable>()->target = p;
  sm->setBool("walk", true);
  step(3);
  EXPECT_NEAR(fig.transform().localPosition().x, 3.75f, 1e-4f) << "the clip player's pose";
  step();
  EXPECT_FALSE(part(switcher, "Lamp").gameObject().activeSelf());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(fig.transform().localPosition().x, 7.5f, 1e-4f) << "the Walk state's pose";
}

}  // namespace
}  // namespace ft::test
