// The failure execution on the fixture scene: the same sequence and timings after a
// wrong tap and after a time-out, and the camera's glide to the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "cookie_fixture.h"

namespace ft::test {

namespace {

// Seconds from the failure request to the first frame at which each step is seen.
struct Marks {
  double hidden = -1, shot = -1, fall = -1, over = -1, dialog = -1;
};

Marks watchExecution(CookieRun& run, double requestedAt) {
  Cookie_Game_Manager& gm = run.gm();
  auto* flash = run.obj("Flash").getComponent<ParticleSystem>();
  auto* shot = run.obj("Shot").getComponent<AudioSource>();
  auto* figure = run.obj("Figure").getComponent<Animation>();
  auto* blood = run.obj("Blood").getComponent<ParticleSystem>();
  Marks m;
  auto mark = [&](double& at, bool now) {
    if (at < 0 && now) at = run.now() - requestedAt;
  };
  run.until(
      [&] {
        mark(m.hidden, !run.active("C1"));
        mark(m.shot, flash->isPlaying() && shot->isPlaying());
        mark(m.fall, figure->isPlaying("Armature|puddle_fall") && blood->isPlaying());
        mark(m.over, !gm.IS_GAME_RUNNING);
        mark(m.dialog, run.active("Fail"));
        return m.dialog >= 0;
      },
      8);
  return m;
}

}  // namespace

TEST(CookieExecution, AWrongTapAndATimeOutPlayTheSameSequence) {
  for (bool timeOut : {false, true}) {
    SCOPED_TRACE(timeOut ? "time-out" : "wrong tap");
    CookieRun run;
    CookieFixture f;
    f.levelTime = "[2]";
    Cookie_Game_Manager& gm = run.openFixture(f);
    run.start();
    if (timeOut)
      ASSERT_TRUE(run.until([&] { return gm.IS_Kill_Player; }, 3));
    else
      run.tap("C1.Shape");
    ASSERT_TRUE(gm.IS_Kill_Player);
    EXPECT_EQ(timeOut, gm.timeLeft() <= 0);
    const double t0 = run.now();
    EXPECT_FALSE(run.active("Execution"));
    const Marks m = watchExecution(run, t0);
    // Each step lands on the first frame after its moment.
    const double frame = 1.0 / 60 + 1e-6;
    EXPECT_NEAR(m.hidden, 0.7, frame);
    EXPECT_NEAR(m.shot, 2.7, frame);
    EXPECT_NEAR(m.fall, 2.9, frame);
    EXPECT_NEAR(m.over, 3.0, frame);
    EXPECT_NEAR(m.dialog, 4.0, frame);
    EXPECT_EQ(gm.outcome(), RoundOutcome::Lost);
    EXPECT_TRUE(gm.Gameover_sound->isPlaying());
    EXPECT_EQ(run.rt.countLogged("Game Over..."), timeOut ? 0u : 1u);
  }
}

// The glide interpolates the three Euler angles as numbers: from a yaw of 350 to one of
// 10 the camera turns back through 180 rather than 20 degrees forward.
TEST(CookieExecution, TheGlideFromYaw350To10GoesTheLongWayRound) {
  CookieRun run;
  CookieFixture f;
  f.camRotation = "[0, 350, 0]";
  f.markerRotation = "[0, 10, 0]";
  Cookie_Game_Manager& gm = run.openFixture(f);
  run.start();
  gm.Kill_Player_Anim_Call();  // the camera looks away from the cookie: no tap reaches it
  ASSERT_TRUE(run.until([&] { return run.active("Execution"); }, 1));
  Transform& cam = run.obj("Cam").transform();
  std::vector<float> yaws;
  for (int i = 0; i < 300; ++i) {
    run.rt.frame();
    yaws.push_back(cam.eulerAngles().y);
  }
  EXPECT_LT(yaws.front(), 350);
  EXPECT_GT(yaws.front(), 340);  // 1.2/60 of 340 degrees in the first frame
  for (size_t i = 1; i < yaws.size(); ++i) ASSERT_LE(yaws[i], yaws[i - 1] + 1e-3) << i;
  EXPECT_LT(yaws.back(), 120);
  bool through180 = false;
  for (float y : yaws) through180 |= std::fabs(y - 180) < 5;
  EXPECT_TRUE(through180);
  EXPECT_FALSE(gm.IS_GAME_RUNNING);  // the glide goes on after the round is over
}

TEST(CookieExecution, AFrameLongerThanTheGlideTimePutsTheCameraOnTheMarker) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.openFixture();
  run.start();
  run.tap("C1.Shape");
  ASSERT_TRUE(run.until([&] { return run.active("Execution"); }, 1));
  ASSERT_TRUE(gm.IS_GAME_RUNNING);
  Transform& cam = run.obj("Cam").transform();
  const Transform& marker = run.obj("Marker").transform();
  // A short frame closes only part of the way.
  run.rt.frame();
  EXPECT_GT((cam.position() - marker.position()).length(), 0.5f);
  // Three times faster for a third of a second: 1 s of game time, above 1/1.2 s.
  run.rt.world().setTimeScale(3);
  run.rt.world().step(1.0f / 3);
  EXPECT_EQ(cam.position(), marker.position());
  const Vec3 e = cam.eulerAngles(), want = marker.eulerAngles();
  EXPECT_NEAR(e.x, want.x, 1e-3);
  EXPECT_NEAR(e.y, want.y, 1e-3);
  EXPECT_NEAR(e.z, want.z, 1e-3);
}

}  // namespace ft::test
