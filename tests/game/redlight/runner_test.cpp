// The player's runner on the doll fixture: the death rule (holding the stick in the
// field on red, standing in it at the time-out), the cutter, the finish line, and a win
// that comes while the fall routine is still running.
#include <gtest/gtest.h>

#include "anim/animator.h"
#include "doll_fixture.h"
#include "redlight/finish_line_check.h"
#include "redlight/first_person_example.h"

namespace ft::test {

namespace {

// Plays short rounds on a small scene and checks when the runner dies, wins or moves. Each case
// builds its own run, opens the scene, starts the round where the rule needs one, then holds the
// stick or places objects by hand. Simulated time must pass before the outcome is read, since
// deaths, falls and end screens take effect over later frames. The tests that depend on the light
// wait for GameManager's static headTime to change, so the phase lengths chosen here decide which
// rule can act.
DollOptions withPlayerAt(Vec3 p, std::string walk = "[2]", std::string stop = "[3]",
                         std::string levelTime = "[30]") {
  DollOptions o = opts(std::move(walk), std::move(stop), std::move(levelTime));
  o.player = p;
  return o;
}

}  // namespace

TEST(RunnerDeathRule, HoldingTheStickOnRedKillsOnlyInsideTheField) {
  struct Case {
    const char* name;
    Vec3 start;
    Vec2 axes;  // held through the whole stop phase
    bool dies;
  };
  // Depth decides the outcome: z 3 and 4.4 are in the field, z -2 is before it and z 24 beyond it.
  // Both outside runners walk away from the field, so the held stick cannot carry them into it.
  const Case cases[] = {
      {"in the field, running", {0, 0, 3}, {0, 1}, true},
      {"in the field, pushed against a wall", {8, 0, 4.4f}, {0, 1}, true},
      {"behind the start line, walking back", {0, 0, -2}, {0, -1}, false},
      {"past the finish, walking on", {0, 0, 24}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DollRun run(withPlayerAt(c.start));
    GameManager& gm = run.openDoll(0);
    run.startRound();
    ASSERT_TRUE(run.untilRed());
    const Vec3 before = run.playerT().position();
    // The stick goes down only after the light is red, so a death here comes from holding it
    // during the stop phase and not from the walk before.
    run.rt.hold(c.axes);
    run.rt.seconds(1.0);
    EXPECT_EQ(run.player().isDying, c.dies);
    // Only the wall case starts at x 8. At 7 units per second a free runner would cover far more
    // than 0.3, so this shows that the held stick kills even without real movement.
    if (c.name[0] == 'i' && c.start.x == 8) {
      EXPECT_NEAR(run.playerT().position().z, before.z, 0.3) << "held by the wall, yet shot";
    }
    EXPECT_EQ(gm.IS_GAME_RUNNING, !c.dies) << "the fall ends the round 0.6 s after the shot";
    if (c.dies) {
      EXPECT_TRUE(run.rt.get<Animator>("Player")->getBool("isDying"));
      EXPECT_LT(gm.Total_Player, 456) << "the shot lowers the counter";
      EXPECT_FALSE(run.rt.object("Joystick")->getComponent<Joystick>()->enabled());
      run.rt.seconds(2.0);
      EXPECT_TRUE(run.active("Fail"));
    }
  }
}

TEST(RunnerDeathRule, LettingGoBeforeRedAndWaitingItOutIsSafe) {
  DollRun run(withPlayerAt({0, 0, -2}, "[2]", "[2]"));
  run.openDoll(0);
  run.startRound();
  run.rt.hold({0, 1});
  // From z -2, 1.5 s at 7 units per second ends near z 8.5, and the stick is released half a
  // second before the 2 s walk phase runs out.
  run.rt.seconds(1.5);
  run.rt.release();
  EXPECT_GT(run.playerT().position().z, 3) << "walked into the field";
  ASSERT_TRUE(run.untilRed());
  ASSERT_TRUE(run.untilGreen());
  EXPECT_FALSE(run.player().isDying);
  // Still being in the death zone shows that standing still saved the runner, not having left the
  // field.
  EXPECT_TRUE(run.player().isInDeathZone);
}

TEST(RunnerDeathRule, TimeOutKillsARunnerStandingInTheFieldAndLosesTheRoundAtOnce) {
  struct Case {
    Vec3 start;
    bool dies;
  };
  for (const Case& c : {Case{{0, 0, 5}, true}, Case{{0, 0, -2}, false}}) {
    SCOPED_TRACE(c.start.z);
    // The 10 s walk phase outlasts the 1.5 s clock, so the light never turns red and only the
    // time-out can kill.
    DollRun run(withPlayerAt(c.start, "[10]", "[1]", "[1.5]"));
    GameManager& gm = run.openDoll(0);
    run.startRound();
    while (gm.timeLeft() > 0) run.rt.frame();
    EXPECT_FALSE(gm.IS_GAME_RUNNING) << "lost in the frame the clock ran out";
    run.rt.frame();
    EXPECT_EQ(run.player().isDying, c.dies);
    // Both cases reach the fail screen: the runner behind the line survives, but the round is lost
    // all the same.
    run.rt.seconds(2.1);
    EXPECT_TRUE(run.active("Fail"));
  }
}

TEST(RunnerCutter, TheBladeKillsInEitherPhase) {
  for (bool red : {false, true}) {
    SCOPED_TRACE(red ? "stop phase" : "walk phase");
    DollRun run(withPlayerAt({0, 0, 5}, "[3]", "[3]"));
    GameManager& gm = run.openDoll(3);
    run.startRound();
    if (red) {
      ASSERT_TRUE(run.untilRed());
    }
    run.rt.frame();
    // The runner stands in the field unharmed, even on red, because the stick is untouched. The
    // death below can therefore only come from the blade.
    EXPECT_FALSE(run.player().isDying);
    run.rt.object("Blade")->transform().setPosition(run.playerT().position());
    run.rt.seconds(0.1);
    EXPECT_TRUE(run.player().isDying);
    EXPECT_FALSE(run.rt.get<Animator>("Player")->getBool("isDying"))
        << "no shot parameter on a cut";
    // Together with the 0.1 s above this passes the 0.6 s fall, after which the round is over.
    run.rt.seconds(0.6);
    EXPECT_FALSE(gm.IS_GAME_RUNNING);
    EXPECT_LT(gm.Total_Player, 456);
  }
}

TEST(RunnerFinish, OnlyTheFirstEntryCounts) {
  DollRun run(withPlayerAt({0, 0, 19}));
  GameManager& gm = run.openDoll(0);
  run.startRound();
  run.rt.hold({0, 1});
  // The runner needs only a few units from z 19, and 1.5 s is shorter than the 2 s walk phase, so
  // red cannot interfere.
  ASSERT_TRUE(run.until([&] { return run.player().is_Win; }, 1.5));
  EXPECT_FALSE(gm.IS_GAME_RUNNING);
  EXPECT_EQ(gm.Total_Player, 128);
  EXPECT_TRUE(run.rt.get<Finish_LineCheck>("Finish")->completed());
  EXPECT_FALSE(run.rt.get<Joystick>("Joystick")->enabled()) << "the win switches the stick off";
  // The model turns to face the way it came.
  EXPECT_NEAR(run.rt.object("Model")->transform().eulerAngles().y, 180, 0.5);

  // Clearing the flag by hand makes a second win visible if one were granted. The two placements
  // then put the runner before and beyond the line, each with 0.2 s for the contact to register.
  run.player().is_Win = false;
  run.playerT().setPosition({0, 0, 18});
  run.rt.seconds(0.2);
  run.playerT().setPosition({0, 0, 22});
  run.rt.seconds(0.2);
  EXPECT_FALSE(run.player().is_Win) << "a second entry does nothing";
  run.rt.seconds(2.0);
  EXPECT_TRUE(run.active("Complete"));
}

TEST(RunnerFinish, AWinDuringTheFallStillWins) {
  // Shot 2 m before the line while running: the stick keeps the runner going for the
  // 0.6 s of the fall routine, long enough to cross.
  DollRun run(withPlayerAt({0, 0, 6}, "[2]", "[3]"));
  GameManager& gm = run.openDoll(0);
  run.startRound();
  ASSERT_TRUE(run.until([&] { return run.now() > 0.5; }, 2));
  run.playerT().setPosition({0, 0, 19.5f});
  run.rt.hold({0, 1});
  run.rt.release();
  ASSERT_TRUE(run.untilRed());
  // Pressing again after the light has changed is what triggers the shot, and keeping it held
  // carries the dying runner on: 0.6 s at 7 units per second is about 4.2 units.
  run.rt.hold({0, 1});
  ASSERT_TRUE(run.until([&] { return run.player().isDying; }, 0.2));
  ASSERT_TRUE(run.until([&] { return run.player().is_Win; }, 0.6)) << "crossed during the fall";
  // This outlasts the rest of the fall routine, so a loss declared at its end would show in the
  // checks below.
  run.rt.seconds(0.8);
  EXPECT_FALSE(gm.IS_GAME_RUNNING);
  EXPECT_EQ(gm.Total_Player, 128) << "the win decided the round";
  run.rt.seconds(1.5);
  EXPECT_TRUE(run.active("Complete"));
  EXPECT_FALSE(run.active("Fail"));
}

TEST(RunnerLocomotion, EveryInputModeMovesTheRunnerAtSevenUnitsPerSecond) {
  for (int mode : {GetAxis, BindAxes, Broadcasting}) {
    SCOPED_TRACE(mode);
    DollRun run(withPlayerAt({0, 0, -8}, "[10]", "[1]"));
    run.openDoll(0);
    auto* fpe = run.rt.get<FirstPersonExample>("Player");
    fpe->axesInputType = mode;
    run.startRound();
    run.rt.seconds(0.3);  // settle on the ground
    const float z0 = run.playerT().position().z;
    if (mode == Broadcasting) {
      for (int i = 0; i < 50; ++i) {
        fpe->GetPlayerAxes(0, 1, 1);
        run.rt.frame();  // one step per call, whatever the frame rate
      }
      // Each call moves a fixed 0.02 s step: 50 calls at 7 units per second give 7 units,
      // independent of frame length.
      EXPECT_NEAR(run.playerT().position().z - z0, 50 * 7 * 0.02f, 0.2);
      continue;
    }
    run.rt.hold({0, 1});
    run.rt.seconds(0.5);
    const float moved = run.playerT().position().z - z0;
    if (mode == GetAxis) {
      EXPECT_NEAR(moved, 3.5f, 0.3f);
    }
    // Bound to the stick's callback: it moves on each change of the axes only.
    if (mode == BindAxes) {
      // A steady stick changes its axes only when pressed, so half a second gives a small move,
      // well short of the 3.5 units that polling gives.
      EXPECT_TRUE(fpe->bound());
      EXPECT_GT(moved, 0.01f);
      EXPECT_LT(moved, 0.5f);
    }
  }
}

TEST(RunnerLocomotion, StickObjectOffMeansNoMovementAndTheLookStepClampsThePitch) {
  DollRun run(withPlayerAt({0, 0, -8}, "[10]", "[1]"));
  // The round is deliberately not started, which leaves the stick object off while the axes are
  // fed in directly.
  run.openDoll(0);
  run.rt.frame();
  auto* fpe = run.rt.get<FirstPersonExample>("Player");
  const float z0 = run.playerT().position().z;
  for (int i = 0; i < 30; ++i) {
    fpe->GetPlayerAxes(0, 1, 0);
    run.rt.frame();
  }
  EXPECT_NEAR(run.playerT().position().z, z0, 0.01) << "not in Broadcasting mode, and no stick";
  for (int i = 0; i < 10; ++i) fpe->PlayerRotation(0, 1);
  EXPECT_FLOAT_EQ(fpe->pitch(), 60);
  fpe->PlayerRotation(1, -20);
  EXPECT_FLOAT_EQ(fpe->pitch(), -60);
  // Only the last call had a horizontal input, so one unit of it turns the body 12 degrees. The
  // camera's x angle has the opposite sign to the pitch: -60 becomes 60.
  EXPECT_NEAR(run.playerT().eulerAngles().y, 12, 0.01);
  EXPECT_NEAR(run.rt.object("Main Camera")->transform().localEulerAngles().x, 60, 0.01);
}

}  // namespace ft::test
