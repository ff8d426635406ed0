// The teams on the fixture scene: carried by the rope, the fall into the gap and who it
// decides, the drag and the freeze after the outcome, the landing, and the pose held
// until the round starts.
#include <gtest/gtest.h>

#include <cmath>

#include "tugwar_fixture.h"

namespace ft::test {

namespace {

// Holds the bar green (the meter on the target) or red (the meter at 0) each frame.
void drive(TugRun& run, bool green) {
  run.meter().setValue(green ? run.target().value() : 0);
}

bool runUntil(TugRun& run, bool green, const std::function<bool()>& done, double maxSeconds) {
  return run.until(
      [&] {
        if (run.gm().IS_GAME_RUNNING) drive(run, green);
        return done();
      },
      maxSeconds);
}

}  // namespace

// The rope moves its members like a parent moves its children; the engine teleports
// their bodies with it before each physics step and keeps their velocity, so a member
// on a platform slides along standing, and one with nothing under it falls as it goes,
// under the extra gravity.
TEST(TugPeopleRope, MembersGoWhereTheRopeGoesAndFallUnderSevenTimesExtraGravity) {
  TugRun run({{{"Standing", "Player", -5}, {"Hanging", "Player", -22, -2}}});
  run.open();
  run.start();
  const float standZ = run.body("Standing").position().z;
  const float hangY = run.body("Hanging").position().y;
  const float ropeZ = run.rope().position().z;
  const double t0 = run.now();
  run.rt.seconds(0.4);
  const double t = run.now() - t0;
  const float moved = run.rope().position().z - ropeZ;
  EXPECT_NE(moved, 0);
  EXPECT_NEAR(run.body("Standing").position().z - standZ, moved, 1e-3);
  EXPECT_NEAR(run.body("Standing").position().y, 0, 0.02);
  EXPECT_NEAR(run.body("Hanging").position().z - (-22), moved, 1e-3);
  const double freeFall = 0.5 * 9.81 * t * t;
  const double drop = hangY - run.body("Hanging").position().y;
  EXPECT_GT(drop, 6 * freeFall);
  EXPECT_LT(drop, 10 * freeFall);
}

TEST(TugPeopleFall, TheFirstMemberIntoTheGapDecidesAndLaterFallsChangeNothing) {
  const struct {
    const char* first;  // tag of the team pulled in first
    bool green;         // the bar that pulls it in
    RoundOutcome outcome;
    const char* other;
  } cases[] = {{"Bot", true, RoundOutcome::Won, "Player"},
               {"Player", false, RoundOutcome::Lost, "Bot"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const bool bots = std::string(c.first) == "Bot";
    const float side = bots ? 1 : -1;
    TugRun run({{{"Near", c.first, 2.2f * side},
                 {"Behind", c.first, 3.4f * side},
                 {"Far0", c.other, -5 * side},
                 {"Far1", c.other, -6.2f * side}}});
    run.open();
    run.start();
    ASSERT_TRUE(runUntil(
        run, c.green, [&] { return !run.person("Near").inPlay(); }, 6));
    EXPECT_TRUE(run.fell("Near"));
    EXPECT_EQ(run.boxSize("Near"), (Vec3{0.005f, 0.02f, 0.005f}));
    EXPECT_EQ(run.gm().outcome(), c.outcome);
    EXPECT_EQ(run.gm().IS_WIN, bots);
    EXPECT_EQ(run.gm().IS_LOOSE, !bots);
    EXPECT_TRUE(run.rt.get<Animation>("Blade")->isPlaying("Blade|swipe"));
    // The rest of the losing team is dragged in after it and falls too; the winners
    // freeze where they stand.
    run.rt.frame();
    const float farZ = run.body("Far0").position().z;
    ASSERT_TRUE(run.until([&] { return !run.person("Behind").inPlay(); }, 4));
    EXPECT_TRUE(run.fell("Behind"));
    EXPECT_EQ(run.gm().outcome(), c.outcome);
    for (const char* w : {"Far0", "Far1"}) {
      EXPECT_FALSE(run.person(w).inPlay()) << w;
      EXPECT_FALSE(run.clips(w).enabled()) << w;
      EXPECT_FALSE(run.fell(w)) << w;
    }
    EXPECT_NEAR(run.body("Far0").position().z, farZ, 1e-3);
    // One outcome: its dialog, once.
    run.rt.seconds(4);
    EXPECT_EQ(run.rt.object(bots ? "Complete" : "Fail")->activeSelf(), true);
    EXPECT_EQ(run.rt.object(bots ? "Fail" : "Complete")->activeSelf(), false);
  }
}

TEST(TugPeopleFall, ATimeOutDragsThePlayersTeamIntoTheGapOneByOneAndStaysALoss) {
  TugOptions o;
  o.levelTime = "[2]";
  o.members = {{"P0", "Player", -5},
               {"P1", "Player", -6.2f},
               {"P2", "Player", -7.4f},
               {"B0", "Bot", 5},
               {"B1", "Bot", 6.2f}};
  TugRun run(o);
  run.open();
  run.start();
  ASSERT_TRUE(runUntil(
      run, true, [&] { return !run.gm().IS_GAME_RUNNING; }, 3));
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Lost);
  EXPECT_TRUE(run.gm().IS_LOOSE);
  std::vector<std::string> order;
  std::vector<double> at;
  ASSERT_TRUE(run.until(
      [&] {
        for (const char* p : {"P0", "P1", "P2"})
          if (!run.person(p).inPlay() && std::find(order.begin(), order.end(), p) == order.end()) {
            order.push_back(p);
            at.push_back(run.now());
          }
        return order.size() == 3;
      },
      12));
  EXPECT_EQ(order, (std::vector<std::string>{"P0", "P1", "P2"}));
  // They walk 100 units a second of the rope's space (1 m/s), 1.2 m apart.
  EXPECT_NEAR(at[1] - at[0], 1.2, 0.1);
  EXPECT_NEAR(at[2] - at[1], 1.2, 0.1);
  for (const char* p : {"P0", "P1", "P2"}) EXPECT_TRUE(run.fell(p) || run.landed(p)) << p;
  for (const char* b : {"B0", "B1"}) {
    EXPECT_FALSE(run.person(b).inPlay()) << b;
    EXPECT_FALSE(run.fell(b)) << b;
  }
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Lost);
  EXPECT_FALSE(run.gm().IS_WIN);
}

TEST(TugPeopleFall, AFrozenWinnerCarriedIntoTheGapDoesNotFall) {
  TugRun run({{{"Winner", "Player", -5}, {"Loser", "Bot", 5}}});
  run.open();
  run.start();
  run.rt.frame();
  run.gm().LVL_Complete();
  run.rt.frame();
  ASSERT_FALSE(run.person("Winner").inPlay());
  run.body("Winner").setPosition({0, -3, 0});  // right in the gap
  run.rt.seconds(0.3);
  EXPECT_FALSE(run.fell("Winner"));
  EXPECT_EQ(run.boxSize("Winner"), (Vec3{0.5f, 1.8f, 0.4f}));
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Won);
}

TEST(TugPeopleFall, AMemberWithNeitherTagFallsButDecidesNothingAndIsNeverDraggedOrFrozen) {
  TugRun run({{{"Stray", "Untagged", 2.2f}, {"Onlooker", "Untagged", 8}, {"B", "Bot", 12}}});
  run.open();
  run.start();
  ASSERT_TRUE(runUntil(
      run, true, [&] { return !run.person("Stray").inPlay(); }, 6));
  EXPECT_TRUE(run.fell("Stray"));
  EXPECT_EQ(run.boxSize("Stray"), (Vec3{0.005f, 0.02f, 0.005f}));
  EXPECT_TRUE(run.gm().IS_GAME_RUNNING);
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::None);
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "after a win" : "after a loss");
    TugRun after({{{"Onlooker", "Untagged", 8}, {"B", "Bot", 12}}});
    after.open();
    after.start();
    after.rt.seconds(0.3);  // past the pose hold
    won ? after.gm().LVL_Complete() : after.gm().GameOver();
    after.rt.frame();
    const Vec3 at = after.body("Onlooker").position();
    after.rt.seconds(1);
    EXPECT_TRUE(after.person("Onlooker").inPlay());
    EXPECT_TRUE(after.clips("Onlooker").enabled());
    EXPECT_NEAR((after.body("Onlooker").position() - at).length(), 0, 0.05);  // a drag: 1 m
  }
}

TEST(TugPeopleLanding, ALandingOnDestroyCollideBeforeAnyOutcomeStillEndsTheFall) {
  // Beyond the platforms' end, so it falls past them onto the floor far below.
  TugRun run({{{"Faller", "Player", -22, -4}}});
  run.open();
  run.start();
  auto* rb = run.rt.get<Rigidbody>("Faller");
  ASSERT_TRUE(run.until([&] { return rb->isKinematic(); }, 3));
  EXPECT_TRUE(run.landed("Faller"));
  EXPECT_FALSE(run.rt.get<BoxCollider>("Faller")->enabled());
  EXPECT_TRUE(run.rt.object("Faller")->getComponentInChildren<ParticleSystem>(true)->isPlaying());
  EXPECT_TRUE(run.gm().IS_GAME_RUNNING);
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::None);
  // Kinematic: it stays where it landed.
  const Vec3 at = run.body("Faller").position();
  EXPECT_NEAR(at.y, -20, 0.6);  // on the floor's top, give or take the last step's sinking
  run.rt.seconds(0.5);
  EXPECT_NEAR(run.body("Faller").position().y, at.y, 1e-3);
}

TEST(TugPeoplePose, MembersHoldTheirStartingPoseUntilTheRoundRunsThenAnimate) {
  TugRun run({{{"M", "Player", -5}}});
  run.open();
  Animation& a = run.clips("M");
  EXPECT_TRUE(a.enabled());  // the clip poses it first...
  run.rt.seconds(0.25);
  EXPECT_FALSE(a.enabled());  // ...then holds that pose
  const float held = a.time();
  run.rt.seconds(1);
  EXPECT_FLOAT_EQ(a.time(), held);
  run.start();
  run.rt.frame();
  EXPECT_TRUE(a.enabled());
  run.rt.frame();
  EXPECT_GT(a.time(), held);
  EXPECT_EQ(a.currentClip(), "Armature|pull");
}

}  // namespace ft::test
