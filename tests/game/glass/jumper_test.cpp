// The bridge jumper: which commands count, the push each one gives from each lane, the
// ground contacts, the death trigger, and the finish that leads to the dance.
#include <gtest/gtest.h>

#include <functional>

#include "anim/animator.h"
#include "audio/audio_source.h"
#include "bridge_fixture.h"

namespace ft::test {

namespace {

using glass::Direction;

bool jumpSoundPlayed(BridgeRun& run) {
  return run.rt.get<AudioSource>("JumpSound")->isPlaying();
}

void command(BridgeRun& run, Direction d) {
  if (d == Direction::left)
    run.player().BT_Left_Move();
  else
    run.player().BT_Right_Move();
}

// Steps until the body has been through a physics step since the command.
Vec3 velocityAfterTheNextStep(BridgeRun& run) {
  const uint64_t steps = run.rt.world().stats().fixedSteps;
  run.until([&] { return run.rt.world().stats().fixedSteps > steps; }, 1);
  return run.body().velocity();
}

}  // namespace

TEST(GlassJumper, ACommandCountsOnlyWhileAliveRunningAcceptingAndStanding) {
  struct Case {
    const char* when;
    std::function<void(BridgeRun&)> setUp;
    bool counts;
  };
  const std::vector<Case> cases{
      {"standing in a running round", [](BridgeRun& r) { r.start(); }, true},
      {"during the countdown",
       [](BridgeRun& r) {
         r.rt.press("StartButton");
         r.rt.seconds(1);
       },
       false},
      {"in the air",
       [](BridgeRun& r) {
         r.start();
         r.player().transform().setPosition({0, 3, 0});
         r.until([&] { return !r.player().IsGrounded; }, 1);
       },
       false},
      {"after breaking through",
       [](BridgeRun& r) {
         r.start();
         r.player().ISGAME_Running = false;  // what GlassBreaker does on a break
       },
       false},
      {"after the clock ran out",
       [](BridgeRun& r) {
         r.start();
         r.gm().timeValue = 0.05f;
         r.until([&] { return r.gm().outcome() == RoundOutcome::Lost; }, 1);
       },
       false},
      {"after dying",
       [](BridgeRun& r) {
         r.start();
         r.player().isAlive = false;
       },
       false}};
  for (const Case& c : cases)
    for (Direction d : {Direction::left, Direction::right}) {
      SCOPED_TRACE(testing::Message()
                   << c.when << ", " << (d == Direction::left ? "left" : "right"));
      BridgeRun run;
      run.open();
      c.setUp(run);
      run.rt.seconds(0.2);
      const Vec3 before = run.body().velocity();
      command(run, d);
      const Vec3 after = velocityAfterTheNextStep(run);
      EXPECT_EQ(jumpSoundPlayed(run), c.counts);
      EXPECT_EQ(run.player().PlayerDirection, c.counts ? d : Direction::middle);
      EXPECT_EQ(after.z - before.z > 1, c.counts) << after.z;
    }
}

// Forces for one physics step of 0.02 s: the velocity change is force x 0.02 / mass (drag
// acts from the next step). The jumper stands at x 10, height 2, z 5.
TEST(GlassJumper, EachLaneAndCommandPushesByTheLateralTable) {
  struct Case {
    Direction lane, command;
    float bx;
  };
  const float x = 10, y = 2, z = 5;
  BridgeOptions o;
  o.jumperAt = {x, y + 0.02f, z};
  o.extra =
      R"(    {"id": "pad", "name": "Pad", "tag": "Platform", "position": [10, 1.5, 5], "scale": [3, 1, 3],
     "components": [{"type": "BoxCollider"}]},
)";
  for (const Case& c :
       {Case{Direction::middle, Direction::left, -(x + 90)},
        Case{Direction::middle, Direction::right, x + 105},
        Case{Direction::left, Direction::left, 0}, Case{Direction::left, Direction::right, x + 230},
        Case{Direction::right, Direction::left, -(x + 230)},
        Case{Direction::right, Direction::right, 0}}) {
    SCOPED_TRACE(testing::Message() << "lane " << static_cast<int>(c.lane) << " command "
                                    << static_cast<int>(c.command));
    BridgeRun run(o);
    run.open();
    run.start();
    run.player().PlayerDirection = c.lane;
    command(run, c.command);
    const Vec3 v = velocityAfterTheNextStep(run);
    const float k = 0.02f / run.body().mass();
    EXPECT_NEAR(v.x, c.bx * k, 0.05f);
    EXPECT_NEAR(v.z, (z + 320) * k, 0.05f);
    EXPECT_NEAR(v.y, (230 + y) * k, 0.3f);  // less the step's gravity
    EXPECT_EQ(run.player().PlayerDirection, c.command);
  }
}

TEST(GlassJumper, ATapAnywhereAnimatesAJumpWhileStandingEvenBeforeTheRound) {
  BridgeRun run;
  run.open();
  run.rt.press("StartButton");  // the scene moves (the countdown); the round does not run
  run.until([&] { return run.player().IsGrounded; }, 1);
  Animator& a = *run.player().PlayerAnimator;
  InputEvent down;
  down.kind = InputEvent::Kind::PointerDown;
  down.pos = {900, 300};
  run.rt.world().queueInput(down);
  run.rt.frames(2);
  EXPECT_EQ(a.currentStateName(), "Jump");
  EXPECT_FALSE(run.gm().IS_GAME_RUNNING);
}

// Every ending platform contact clears the flag, even with another one still held, until
// a new contact begins.
TEST(GlassJumper, LeavingOnePlatformWhileOnAnotherLeavesItUngroundedUntilANewContact) {
  BridgeOptions o;
  o.jumperAt = {20, 0.02f, 0};
  o.extra =
      R"(    {"id": "padA", "name": "PadA", "tag": "Platform", "position": [19.6, -0.5, 0], "scale": [0.8, 1, 2],
     "components": [{"type": "BoxCollider"}]},
    {"id": "padB", "name": "PadB", "tag": "Platform", "position": [20.4, -0.5, 0], "scale": [0.8, 1, 2],
     "components": [{"type": "BoxCollider"}]},
)";
  BridgeRun run(o);
  run.open();
  run.start();
  ASSERT_TRUE(run.player().IsGrounded);
  run.rt.object("PadA")->SetActive(false);
  run.rt.seconds(0.5);
  EXPECT_FALSE(run.player().IsGrounded);
  EXPECT_GT(run.at().y, -0.05f);  // still held up by the other pad
  // A new contact: it lands again.
  run.player().transform().setPosition({20.2f, 0.4f, 0});
  EXPECT_TRUE(run.until([&] { return run.player().IsGrounded; }, 1));
}

TEST(GlassJumper, TheDeathTriggerFailsTheRound) {
  BridgeRun run;
  run.open();
  run.start();
  run.player().transform().setPosition({0, -9, 10});
  ASSERT_TRUE(run.until([&] { return run.gm().outcome() != RoundOutcome::None; }, 2));
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Lost);
  EXPECT_FALSE(run.player().isAlive);
  EXPECT_TRUE(run.rt.get<AudioSource>("FallSound")->isPlaying());
  run.rt.seconds(1.1);
  EXPECT_TRUE(run.active("FailDialog"));
  EXPECT_EQ(run.text("FailReason"), "The glass gave way.");
  EXPECT_FALSE(run.rt.object("Player")->activeSelf());
}

// The finish trigger stops the commands and starts the dance; the dance completes the
// round once (it asks every frame), and when it has played through the jumper is done.
TEST(GlassJumper, TheFinishLeadsToTheDanceWhichCompletesTheRoundOnce) {
  BridgeRun run;
  run.open();
  run.start();
  const float far = rowZ(2) + 1;
  run.player().transform().setPosition({0, 0.05f, far});
  ASSERT_TRUE(run.until([&] { return run.rt.logged("finish"); }, 1));
  EXPECT_FALSE(run.player().ISGAME_Running);
  Animator& a = *run.player().PlayerAnimator;
  EXPECT_TRUE(a.getBool("Finish"));
  ASSERT_TRUE(run.until([&] { return a.isInState("Dance"); }, 0.5));
  run.rt.frame();
  EXPECT_TRUE(run.rt.object("Confetti")->activeSelf());
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Won);
  EXPECT_TRUE(run.player().isAlive);
  run.rt.seconds(3);
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::GLASS_LEVEL_NUMBER), 1);  // advanced once
  EXPECT_TRUE(run.active("CompleteDialog"));
  EXPECT_EQ(run.rt.countLogged("GameFinish"), 1u);
  EXPECT_FALSE(run.player().isAlive);
}

// The clock runs out as the jumper reaches the finish, before the dance: the round is
// lost, and the dance that follows no longer completes it.
TEST(GlassJumper, ATimeOutAtTheFinishFailsAndTheDanceNoLongerCompletes) {
  BridgeRun run;
  run.open();
  run.start();
  run.player().transform().setPosition({0, 0.05f, rowZ(2) + 1});
  run.gm().timeValue = 0;
  ASSERT_TRUE(run.until([&] { return run.rt.logged("finish"); }, 1));
  ASSERT_TRUE(run.until([&] { return run.player().PlayerAnimator->isInState("Dance"); }, 1));
  run.rt.seconds(2.5);
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Lost);
  EXPECT_FALSE(run.active("CompleteDialog"));
  EXPECT_TRUE(run.active("FailDialog"));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::GLASS_LEVEL_NUMBER), 0);
}

}  // namespace ft::test
