// The cookie round on the fixture scene: what a tap on a piece does, when it counts, how
// the break target is set, when the round is won, and the camera's close-in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cookie_fixture.h"

namespace ft::test {

namespace {

float localTilt(Transform& t) {
  float x = t.localEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

}  // namespace

TEST(CookieTap, APieceBreaksOnceSinksTiltsAndFallsOutUnderItsNewBody) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.openFixture();
  run.start();
  Transform& t = run.obj("C1.P0").transform();
  const Vec3 before = t.localPosition();
  const Vec3 where = t.position();
  run.tap("C1.P0");

  EXPECT_TRUE(run.piece("C1.P0").touched());
  EXPECT_EQ(gm.Current_Break, 1);
  EXPECT_TRUE(gm.CookieBreak_sound->isPlaying());
  ASSERT_EQ(run.crumbs(), 1);
  // The crumbs start where the piece lay, turned as it was (a yaw of 30 degrees).
  GameObject& crumbs = *run.crumbObjects()[0];
  EXPECT_LT((crumbs.transform().position() - where).length(), 1e-4f);
  EXPECT_NEAR(crumbs.transform().eulerAngles().y, 30, 0.01);
  EXPECT_NEAR(before.y - t.localPosition().y, 0.03f, 0.006f);  // one fixed step of fall at most
  EXPECT_FLOAT_EQ(t.localPosition().x, before.x);
  EXPECT_NEAR(t.localEulerAngles().y, 30, 0.01);
  ASSERT_NE(run.obj("C1.P0").getComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(run.obj("C1.P0").getComponent<MeshCollider>()->convex);
  // Its neighbours stay where they are; it drops out of the cookie and is not removed.
  run.rt.seconds(1);
  EXPECT_LT(t.position().y, -2.0f);
  EXPECT_FLOAT_EQ(run.obj("C1.P1").transform().position().y, 0);
  EXPECT_FALSE(run.piece("C1.P1").touched());

  // A second tap on the broken piece (caught before it has fallen far) does nothing at
  // all: no count, no crumbs, and the crack sound is not started again.
  CookieRun again;
  Cookie_Game_Manager& gm2 = again.openFixture();
  again.start();
  again.tap("C1.P0");
  again.rt.frames(6);
  const float playhead = gm2.CookieBreak_sound->time();
  ASSERT_GT(playhead, 0);
  again.tap("C1.P0");
  EXPECT_EQ(gm2.Current_Break, 1);
  EXPECT_EQ(again.crumbs(), 1);
  EXPECT_GT(gm2.CookieBreak_sound->time(), playhead);
}

TEST(CookieTap, TheShapeCountsCrumblesAndFallsButLosesTheRound) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.openFixture();
  run.start();
  Transform& t = run.obj("C1.Shape").transform();
  const float y0 = t.localPosition().y;
  run.pressOn("C1.Shape");
  run.rt.frame();
  // Gravity has had one fixed step at most.
  EXPECT_NEAR(y0 - t.localPosition().y, 0.08f, 0.006f);
  EXPECT_EQ(gm.Current_Break, 1);
  EXPECT_TRUE(gm.CookieBreak_sound->isPlaying());
  EXPECT_EQ(run.crumbs(), 1);
  EXPECT_TRUE(run.rt.logged("Game Over..."));
  EXPECT_NE(run.obj("C1.Shape").getComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(gm.IS_Kill_Player);
  // Breaking every other piece now cannot win any more.
  run.tap("C1.P0");
  run.tap("C1.P1");
  run.tap("C1.P2");
  EXPECT_GE(gm.Current_Break, gm.Break_Target);
  ASSERT_TRUE(run.until([&] { return !gm.IS_GAME_RUNNING; }, 4));
  EXPECT_EQ(gm.outcome(), RoundOutcome::Lost);
}

// The last piece and the shape tapped before the same frame's win check: lost, in either
// order of the two taps.
TEST(CookieTap, TheLastPieceAndTheShapeInOneFrameLoseInEitherOrder) {
  for (bool shapeFirst : {true, false}) {
    SCOPED_TRACE(shapeFirst ? "shape first" : "piece first");
    CookieRun run;
    CookieFixture f;
    f.cookies[0].pieces = 2;
    Cookie_Game_Manager& gm = run.openFixture(f);
    run.start();
    run.tap("C1.P0");
    if (shapeFirst) run.pressOn("C1.Shape");
    run.pressOn("C1.P1");
    if (!shapeFirst) run.pressOn("C1.Shape");
    run.rt.frame();
    EXPECT_EQ(gm.Current_Break, 3);
    EXPECT_TRUE(gm.IS_GAME_RUNNING);  // the failure is pending, not a win
    ASSERT_TRUE(run.until([&] { return !gm.IS_GAME_RUNNING; }, 4));
    EXPECT_EQ(gm.outcome(), RoundOutcome::Lost);
  }
}

TEST(CookieTap, TapsBeforeTheStartOrAfterTheEndLeaveThePieceTappable) {
  CookieRun run;
  CookieFixture f;
  f.cookies[0].pieces = 2;
  Cookie_Game_Manager& gm = run.openFixture(f);
  // The cookie is not shown yet, so no pointer reaches it: the press comes as the
  // engine would hand it over.
  run.piece("C1.P0").OnPointerDown();
  EXPECT_FALSE(run.piece("C1.P0").touched());
  EXPECT_EQ(gm.Current_Break, 0);
  run.start();
  run.tap("C1.P0");
  EXPECT_TRUE(run.piece("C1.P0").touched());
  run.tap("C1.P1");
  run.rt.frame();
  ASSERT_EQ(gm.outcome(), RoundOutcome::Won);
  // After the win the shape is still there and a tap on it changes nothing.
  run.tap("C1.Shape");
  EXPECT_FALSE(run.piece("C1.Shape").touched());
  EXPECT_EQ(gm.Current_Break, 2);
  EXPECT_FALSE(gm.IS_Kill_Player);
  EXPECT_EQ(run.obj("C1.Shape").getComponent<Rigidbody>(), nullptr);
}

TEST(CookieTap, TheTiltIsAWholeDegreeFromMinusFiveToFour) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    CookieRun run(seed);
    CookieFixture f;
    f.cookies[0].pieces = 8;
    run.openFixture(f);
    run.start();
    for (int i = 0; i < 8; ++i) {
      const std::string name = "C1.P" + std::to_string(i);
      run.pressOn(name);
    }
    run.rt.frame();
    for (int i = 0; i < 8; ++i) {
      // Read before gravity has turned the piece: the tilt is what the tap set.
      Transform& t = run.obj("C1.P" + std::to_string(i)).transform();
      const float tilt = localTilt(t);
      EXPECT_NEAR(tilt, std::round(tilt), 0.05) << "seed " << seed;
      EXPECT_GE(std::round(tilt), -5);
      EXPECT_LE(std::round(tilt), 4);
      seen.insert(static_cast<int>(std::round(tilt)));
    }
  }
  EXPECT_TRUE(seen.count(-5)) << "the lower bound is drawn";
  EXPECT_TRUE(seen.count(4)) << "the last whole degree below the bound is drawn";
  EXPECT_FALSE(seen.count(5)) << "the upper bound is excluded";
  EXPECT_GE(seen.size(), 6u);
}

// The break target and the start control: the counted object sets the target from its
// direct children when the cookie is shown.
TEST(CookieRound, TheShownCookieSetsTheBreakTargetFromItsPieces) {
  struct Case {
    const char* what;
    int pieces;
    bool counted;
    int target;
  };
  for (const Case& c : {Case{"three pieces", 3, true, 3}, Case{"no counter", 3, false, 50},
                        Case{"counted object without children", 0, true, 0}}) {
    SCOPED_TRACE(c.what);
    CookieRun run;
    CookieFixture f;
    f.cookies[0].pieces = c.pieces;
    f.cookies[0].counted = c.counted;
    Cookie_Game_Manager& gm = run.openFixture(f);
    EXPECT_EQ(gm.Break_Target, 50);  // nothing is counted before the cookie shows
    EXPECT_FALSE(run.active("C1"));
    run.rt.press("StartButton");
    run.rt.frame();  // the press and the first running frame
    EXPECT_TRUE(run.active("C1"));
    EXPECT_FALSE(run.active("Home"));
    EXPECT_TRUE(run.active("Gameplay"));
    EXPECT_EQ(gm.Break_Target, c.target);
    // A target of 0 is reached at once: the round is won on its first running frame.
    EXPECT_EQ(gm.outcome(), c.target == 0 ? RoundOutcome::Won : RoundOutcome::None);
  }
}

TEST(CookieRound, OneCookieIsAlwaysChosenAndEachOfTwoComesUp) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    CookieRun run(seed);
    Cookie_Game_Manager& gm = run.openFixture();
    run.start();
    EXPECT_EQ(gm.selectedCookie(), &run.obj("C1"));
  }
  std::set<std::string> chosen;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    CookieRun run(seed);
    CookieFixture f;
    f.cookies = {FixtureCookie{"C1", 3, true}, FixtureCookie{"C2", 5, true}};
    Cookie_Game_Manager& gm = run.openFixture(f);
    run.start();
    ASSERT_NE(gm.selectedCookie(), nullptr);
    chosen.insert(gm.selectedCookie()->name());
    // Only the chosen cookie shows, and it set the target.
    const bool first = gm.selectedCookie()->name() == "C1";
    EXPECT_NE(run.active("C1"), run.active("C2"));
    EXPECT_EQ(gm.Break_Target, first ? 3 : 5);
  }
  EXPECT_EQ(chosen.size(), 2u);
}

// The win check comes before the clock step: the last piece in the frame in which the
// clock would run out still wins.
TEST(CookieRound, TheTargetReachedInTheFrameTheClockRunsOutWins) {
  CookieRun run;
  CookieFixture f;
  f.levelTime = "[1]";
  f.cookies[0].pieces = 1;
  Cookie_Game_Manager& gm = run.openFixture(f);
  run.start();
  ASSERT_TRUE(run.until([&] { return gm.timeLeft() <= 0; }, 2));
  ASSERT_FALSE(gm.IS_Kill_Player);  // the time-out is taken by the next clock step
  run.tap("C1.P0");
  EXPECT_EQ(gm.outcome(), RoundOutcome::Won);
  EXPECT_FALSE(gm.IS_Kill_Player);
  EXPECT_TRUE(run.until([&] { return run.active("Complete"); }, 1.5));

  // One frame later the same tap is too late: the clock has asked for the execution.
  CookieRun late;
  Cookie_Game_Manager& gm2 = late.openFixture(f);
  late.start();
  ASSERT_TRUE(late.until([&] { return gm2.timeLeft() <= 0; }, 2));
  late.rt.frame();
  ASSERT_TRUE(gm2.IS_Kill_Player);
  late.tap("C1.P0");
  EXPECT_TRUE(late.until([&] { return !gm2.IS_GAME_RUNNING; }, 4));
  EXPECT_EQ(gm2.outcome(), RoundOutcome::Lost);
}

// The camera: 75 degrees on the home screen, closing in toward 60 while the round runs
// and while the execution is pending, and still once the round is over.
TEST(CookieRound, TheCameraClosesInFromSeventyFiveTowardSixtyWhileTheRoundRuns) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.openFixture();
  Camera& cam = *run.obj("Cam").getComponent<Camera>();
  EXPECT_FLOAT_EQ(cam.fieldOfView, 75);
  run.rt.seconds(1);
  EXPECT_FLOAT_EQ(cam.fieldOfView, 75);
  run.start();
  run.rt.seconds(1);
  // 3 x dt of what is left each frame: 15 x (1 - 3/60)^60 after a second.
  EXPECT_NEAR(cam.fieldOfView, 60 + 15 * std::pow(1 - 3.0 / 60, 61), 0.05);
  EXPECT_GT(cam.fieldOfView, 60);
  cam.fieldOfView = 70;
  run.tap("C1.Shape");
  run.rt.frame();
  EXPECT_LT(cam.fieldOfView, 70);  // pending execution: still closing in
  ASSERT_TRUE(run.until([&] { return !gm.IS_GAME_RUNNING; }, 4));
  const float over = cam.fieldOfView;
  run.rt.seconds(1);
  EXPECT_FLOAT_EQ(cam.fieldOfView, over);
}

}  // namespace ft::test
