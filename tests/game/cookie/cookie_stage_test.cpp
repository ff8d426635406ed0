// How the ends of a cookie round are shown, on the fixture scene: the labels go when the
// execution takes the screen, the flash comes with the shot, and a win lifts the carved
// shape among the confetti.
#include <gtest/gtest.h>

#include "cookie/cookie_stage.h"
#include "cookie_fixture.h"

namespace ft::test {

TEST(CookieStage, TheExecutionClearsTheLabelsAndTheShotFlashesTheScreen) {
  for (bool timeOut : {false, true}) {
    SCOPED_TRACE(timeOut ? "time-out" : "wrong tap");
    CookieRun run;
    CookieFixture f;
    f.stage = true;
    f.levelTime = "[2]";
    Cookie_Game_Manager& gm = run.openFixture(f);
    run.start();
    if (timeOut)
      ASSERT_TRUE(run.until([&] { return gm.IS_Kill_Player; }, 3));
    else
      run.tap("C1.Shape");
    // The cookie is still in view until the hand-over's wait is over: the labels stay.
    EXPECT_TRUE(run.active("Hint"));
    EXPECT_TRUE(run.active("Clock"));
    ASSERT_TRUE(run.until([&] { return run.active("Execution"); }, 1));
    run.rt.frame();
    EXPECT_FALSE(run.active("Hint"));
    EXPECT_FALSE(run.active("Clock"));
    EXPECT_FALSE(run.active("ShotFlash"));

    auto* shot = run.obj("Shot").getComponent<AudioSource>();
    ASSERT_TRUE(run.until([&] { return shot->isPlaying(); }, 3));
    run.rt.frame();
    ASSERT_TRUE(run.active("ShotFlash"));
    auto* flash = run.obj("ShotFlash").getComponent<Image>();
    const float first = flash->color.a;
    EXPECT_GT(first, 0.5f);
    run.rt.frame();
    EXPECT_LT(flash->color.a, first);  // fading
    EXPECT_TRUE(run.until([&] { return !run.active("ShotFlash"); }, 0.6));
    EXPECT_FALSE(run.active("Confetti"));
  }
}

TEST(CookieStage, AWinLiftsTheCarvedShapeAndShowsTheConfetti) {
  CookieRun run;
  CookieFixture f;
  f.stage = true;
  Cookie_Game_Manager& gm = run.openFixture(f);
  run.start();
  const Vec3 from = run.obj("C1.Shape").transform().localPosition();
  for (int i = 0; i < 3; ++i) run.tap("C1.P" + std::to_string(i));
  run.rt.frame();
  ASSERT_EQ(gm.outcome(), RoundOutcome::Won);
  run.rt.frame();
  EXPECT_FALSE(run.active("Hint"));
  EXPECT_FALSE(run.active("Clock"));
  EXPECT_TRUE(run.active("Confetti"));
  // The shape rises by Lift_Height over Lift_Seconds, turning, and stays up.
  const Vec3 facing = run.obj("C1.Shape").transform().forward();
  run.rt.seconds(1.5);
  const Vec3 at = run.obj("C1.Shape").transform().localPosition();
  EXPECT_NEAR(at.y - from.y, 0.5f, 1e-4f);
  EXPECT_NEAR(at.x, from.x, 1e-4f);
  EXPECT_NEAR(at.z, from.z, 1e-4f);
  EXPECT_LT(dot(run.obj("C1.Shape").transform().forward(), facing), 0.99f);
  run.rt.seconds(1);
  EXPECT_NEAR(run.obj("C1.Shape").transform().localPosition().y - from.y, 0.5f, 1e-4f);
  EXPECT_FALSE(run.active("ShotFlash"));
  auto* stage = run.obj("Stage").getComponent<Cookie_Stage>();
  EXPECT_EQ(stage->stage(), Cookie_Stage::Stage::Win);
}

}  // namespace ft::test
