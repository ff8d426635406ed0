// The tug-of-war meter on the fixture scene: the zone test and its bar and rope step,
// taps between ticks, taps outside a running round, the target's turns and speeds by
// level, and the rope held on its axis.
#include <gtest/gtest.h>

#include <set>

#include "tugwar_fixture.h"

namespace ft::test {

namespace {

// Opens the fixture, starts the round and waits for its first tick, so a test can set
// the meter and the target right after a tick and read the effect of the next one.
TugRun& started(TugRun& run, int level = 0) {
  run.open(level);
  run.start();
  EXPECT_TRUE(run.untilTick());
  return run;
}

// Puts the target (moving down, no turn near) and the meter so that after the next
// tick's own moves (target -1, meter -2 without a tap) they read `target` and `meter`.
void setForNextTick(TugRun& run, float meter, float target) {
  Tap_Slider_Logic& l = run.logic();
  l.target_UP = false;
  l.Max_UP = 98;
  l.Max_Down = 3;
  l.Temp_MoveSpeed = 1;
  run.target().setValue(target + 1);
  run.meter().setValue(meter + 2);
}

}  // namespace

TEST(TapSliderZone, TheMeterIsInTheZoneOnlyStrictlyWithinSevenOfTheTarget) {
  const struct {
    float meter, target;
    bool green;
  } cases[] = {
      {50, 50, true},  {56.9f, 50, true}, {43.1f, 50, true},  // inside
      {57, 50, false}, {43, 50, false},                       // exactly 7 away
      {80, 50, false}, {10, 50, false},                       // far away
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "meter " << c.meter << " target " << c.target);
    TugRun run;
    started(run);
    setForNextTick(run, c.meter, c.target);
    const float z = run.rope().localPosition().z;
    ASSERT_TRUE(run.untilTick());
    EXPECT_FLOAT_EQ(run.target().value(), c.target);
    EXPECT_FLOAT_EQ(run.meter().value(), c.meter);
    EXPECT_EQ(run.bar(), c.green ? "green" : "red");
    EXPECT_FLOAT_EQ(run.rope().localPosition().z - z, c.green ? -5.f : 5.f);
  }
}

TEST(TapSliderTaps, SeveralTapsBetweenTicksEachAddFiveButCancelOneFallOnly) {
  TugRun run;
  started(run);
  setForNextTick(run, 40, 50);
  ASSERT_TRUE(run.untilTick());
  ASSERT_FLOAT_EQ(run.meter().value(), 40);
  for (int i = 0; i < 3; ++i) run.tap();
  EXPECT_FLOAT_EQ(run.meter().value(), 55);  // each tap counts at once
  EXPECT_TRUE(run.logic().tapPending());
  ASSERT_TRUE(run.untilTick());
  EXPECT_FLOAT_EQ(run.meter().value(), 55);  // that tick's fall is cancelled...
  EXPECT_FALSE(run.logic().tapPending());
  ASSERT_TRUE(run.untilTick());
  EXPECT_FLOAT_EQ(run.meter().value(), 53);  // ...and only that one
}

TEST(TapSliderTaps, ATapWhileTheRoundIsNotRunningChangesNothing) {
  enum class When { BeforeStart, AfterLoss, AfterWin };
  for (When when : {When::BeforeStart, When::AfterLoss, When::AfterWin}) {
    SCOPED_TRACE(static_cast<int>(when));
    TugRun run;
    run.open();
    if (when != When::BeforeStart) {
      run.start();
      run.rt.frame();
      ASSERT_TRUE(run.gm().IS_GAME_RUNNING);
      if (when == When::AfterLoss)
        run.gm().GameOver();
      else
        run.gm().LVL_Complete();
    }
    const float meter = run.meter().value();
    run.tap();
    EXPECT_FLOAT_EQ(run.meter().value(), meter);
    EXPECT_FALSE(run.logic().tapPending());
    // Nor does anything else move while the round is not running.
    const float target = run.target().value();
    const Vec3 rope = run.rope().localPosition();
    run.rt.seconds(0.5);
    EXPECT_FLOAT_EQ(run.meter().value(), meter);
    EXPECT_FLOAT_EQ(run.target().value(), target);
    EXPECT_EQ(run.rope().localPosition(), rope);
  }
}

TEST(TapSliderTarget, TurnsOnTheTickItReachesATurningPointExactly) {
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    TugRun run;
    started(run);
    Tap_Slider_Logic& l = run.logic();
    l.Temp_MoveSpeed = 1;
    l.Max_UP = 70;
    l.Max_Down = 20;
    l.target_UP = upper;
    run.target().setValue(upper ? 69 : 21);
    ASSERT_TRUE(run.untilTick());
    EXPECT_FLOAT_EQ(run.target().value(), upper ? 70 : 20);
    EXPECT_EQ(l.target_UP, !upper);  // turned, and only once
    EXPECT_GE(l.Max_UP, 50);
    EXPECT_LE(l.Max_UP, 98);
    EXPECT_GE(l.Max_Down, 3);
    EXPECT_LE(l.Max_Down, 49);
    ASSERT_TRUE(run.untilTick());
    EXPECT_FLOAT_EQ(run.target().value(), upper ? 69 : 21);  // now heading back
  }
}

TEST(TapSliderTarget, FirstTravelsDownFromItsSceneValueBetweenDrawnTurningPoints) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    TugRun run({}, seed);
    started(run);
    EXPECT_FLOAT_EQ(run.target().value(), 49);
    EXPECT_FALSE(run.logic().target_UP);
    EXPECT_GE(run.logic().Max_UP, 50);
    EXPECT_LE(run.logic().Max_UP, 98);
    EXPECT_GE(run.logic().Max_Down, 3);
    EXPECT_LE(run.logic().Max_Down, 49);
  }
}

// Below level 3 the target steps 1 a tick; from level 3 a speed of 1 to 3 is drawn at
// every turn. The meter falls by the speed + 1, with a speed drawn on the same tick.
TEST(TapSliderTarget, SpeedByLevelAndTheMeterFallsOneFasterThanTheTarget) {
  const struct {
    int level;
    std::set<int> speeds;
  } cases[] = {{0, {1}}, {2, {1}}, {3, {1, 2, 3}}, {7, {1, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    TugRun run({}, 11);
    started(run, c.level);
    std::set<int> seen;
    int turns = 0;
    for (int tick = 0; tick < 600 && (turns < 40 || seen.size() < c.speeds.size()); ++tick) {
      Tap_Slider_Logic& l = run.logic();
      // Short trips between the turning points, so turns come often.
      if (l.target_UP) l.Max_UP = std::min(l.Max_UP, static_cast<int>(run.target().value()) + 4);
      if (!l.target_UP)
        l.Max_Down = std::max(l.Max_Down, static_cast<int>(run.target().value()) - 4);
      run.meter().setValue(80);
      const float target = run.target().value();
      const int speed = l.Temp_MoveSpeed;
      const bool up = l.target_UP;
      ASSERT_TRUE(run.untilTick());
      EXPECT_FLOAT_EQ(run.target().value() - target, up ? speed : -speed);
      EXPECT_FLOAT_EQ(run.meter().value(), 80.f - (l.Temp_MoveSpeed + 1));
      if (l.target_UP != up) ++turns;
      seen.insert(l.Temp_MoveSpeed);
    }
    EXPECT_GE(turns, 40);
    EXPECT_EQ(seen, c.speeds);
  }
}

TEST(TapSliderRope, SnapsOntoItsAxisOnTheFirstRunningTickAndIsOptional) {
  TugOptions o;
  o.ropeStart = {30, -12, 100};
  TugRun run(o);
  run.open();
  run.rt.seconds(0.5);  // the home screen: the rope stays where the scene put it
  EXPECT_EQ(run.rope().localPosition(), (Vec3{30, -12, 100}));
  run.start();
  ASSERT_TRUE(run.untilTick());
  const Vec3 p = run.rope().localPosition();
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_FLOAT_EQ(p.z, 95);  // the meter starts in the zone: green

  TugOptions none;
  none.rope = false;
  TugRun ropeless(none);
  started(ropeless);
  setForNextTick(ropeless, 80, 50);
  ASSERT_TRUE(ropeless.untilTick());
  EXPECT_EQ(ropeless.bar(), "red");
}

}  // namespace ft::test
