// The round clock and the scene start: level pick with its fallback, the labels, the
// home screen, the back key, the fast clock and the time-out frame of each manager.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "round_fixture.h"
#include "ui/text_mesh.h"

namespace ft::test {
namespace {

TEST(RoundClock, DisplayTimeFormatsWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  } cases[] = {
      {75.9f, "01:15"}, {60, "01:00"},    {59.99f, "00:59"},     {0.4f, "00:00"}, {-3, "00:00"},
      {600, "10:00"},   {6000, "100:00"}, {1e9f, "16666666:40"}, {NAN, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundManager::clockText(c.seconds), c.shown) << c.seconds;
}

// Every manager shows the level's full time on its home screen, in each of its clock
// labels, and does not count until the round starts.
TEST(RoundClock, HomeScreenShowsTheFullTimeWithoutCounting) {
  struct Case {
    ManagerScene m;
    int level;
    const char* shown;  // LevelTime [10, 12.5, 30, 45, 75]; the doll's minutes are 2
    bool worldClock;
  } cases[] = {
      {kDoll, 0, "00:10", true},     {kDoll, 4, "01:15", true},      {kDoll, 9, "02:00", true},
      {kDoll, -3, "02:00", true},    {kCookie, 2, "00:30", false},   {kCookie, 9, "01:00", false},
      {kCookie, -1, "01:00", false}, {kGlass, 3, "00:45", true},     {kGlass, 5, "01:00", true},
      {kTug, 1, "00:12", true},      {kTug, INT_MIN, "01:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m.scene) + " level " + std::to_string(c.level));
    RoundRun r;
    r.setPref(c.m.levelKey, c.level);
    r.openRound(c.m.scene);
    r.rt.seconds(2);
    EXPECT_FALSE(r.flag(c.m, "IS_GAME_RUNNING"));
    EXPECT_EQ(r.text("ClockText"), c.shown);
    EXPECT_EQ(r.rt.get<TextMesh>("WorldClock")->text, c.worldClock ? c.shown : "");
    EXPECT_TRUE(r.active("Home"));
  }
}

TEST(RoundClock, SceneStartShowsTheLevelTextAsksForTheBannerAndKeepsTheDollScreenAwake) {
  for (const ManagerScene& m : kAllManagers) {
    SCOPED_TRACE(m.scene);
    RoundRun r;
    r.setPref(keys::DISPLAY_LEVEL_NUMBER, 41);
    r.openRound(m.scene);
    EXPECT_EQ(r.text("LevelText"), "Level - 42");
    EXPECT_EQ(r.rt.world().screenNeverSleeps(), m.type == kDoll.type);
    EXPECT_FALSE(r.rt.logged("Show Banner"));  // the facade waits 0.2 s
    r.rt.seconds(0.25);
    EXPECT_EQ(r.rt.countLogged("Show Banner"), 1u);
  }
}

TEST(RoundClock, FreshStoreShowsLevelOne) {
  RoundRun r;
  r.openRound(kCookie.scene);
  EXPECT_EQ(r.text("LevelText"), "Level - 1");
}

TEST(RoundClock, WithoutAFacadeTheBannerRequestIsSkipped) {
  RoundRun r;
  r.rt.open(kGlass.scene);
  r.rt.world().destroy(*r.rt.object("Ads"));
  r.rt.frames(30);  // the facade goes at the end of the first frame, before anyone asks
  EXPECT_FALSE(r.rt.logged("Show Banner"));
  EXPECT_EQ(r.text("ClockText"), "00:10");
}

TEST(RoundClock, RunningClockCountsDownEveryFrame) {
  RoundRun r;
  r.openRound(kTug.scene);
  r.startRound();
  r.rt.seconds(3.5);
  EXPECT_NEAR(r.timeLeft(), 6.5f, 0.02f);
  EXPECT_EQ(r.text("ClockText"), "00:06");
  EXPECT_EQ(r.rt.get<TextMesh>("WorldClock")->text, "00:06");
}

// The back key only opens the quit dialog from the home screen; it never closes one.
TEST(RoundClock, BackKeyOpensTheExitDialogFromTheHomeScreenOnly) {
  struct Case {
    const char* what;
    bool home, exitOpen, rateOpen;
    bool exitAfter;
  } cases[] = {
      {"home screen", true, false, false, true},
      {"exit dialog already open", true, true, false, true},
      {"rate-us dialog open", true, false, true, false},
      {"home screen gone", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundRun r;
    r.openRound(kDoll.scene);
    r.rt.object("Home")->setActive(c.home);
    r.rt.object("ExitDialog")->setActive(c.exitOpen);
    r.rt.object("RateDialog")->setActive(c.rateOpen);
    r.rt.key(Key::Back);
    r.rt.frame();
    EXPECT_EQ(r.active("ExitDialog"), c.exitAfter);
    EXPECT_EQ(r.active("RateDialog"), c.rateOpen);
    EXPECT_EQ(r.active("Home"), c.home);
  }
}

TEST(RoundClock, SecondBackKeyPressKeepsTheExitDialogOpen) {
  RoundRun r;
  r.openRound(kCookie.scene);
  r.rt.key(Key::Back);
  r.rt.frame();
  r.rt.key(Key::Back);
  r.rt.frame();
  EXPECT_TRUE(r.active("ExitDialog"));
}

// The tick sounds each second; the fast clock starts at the first tick that finds 11 s
// or less, turns the clock red and plays once per scene.
TEST(RoundClock, FastClockStartsAtTheFirstTickWithElevenSecondsOrLess) {
  struct Case {
    float roundTime;
    bool fastAfterTick1, fastAfterTick2;
  } cases[] = {{10, true, true}, {12.5f, false, true}, {30, false, false}};
  for (const ManagerScene& m : {kCookie, kGlass, kTug})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.scene) + " " + std::to_string(c.roundTime));
      RoundRun r;
      r.rt.open(m.scene);
      r.manager().LevelTime = {c.roundTime};
      r.rt.frame();
      r.startRound();
      r.rt.seconds(0.9);
      EXPECT_FALSE(r.playing("ClockSound"));
      r.rt.seconds(0.2);  // first tick
      EXPECT_TRUE(r.playing("ClockSound"));
      EXPECT_EQ(r.flag(m, "IS_FastClock"), c.fastAfterTick1);
      EXPECT_EQ(r.playing("FastSound"), c.fastAfterTick1);
      r.rt.seconds(1);  // second tick
      EXPECT_EQ(r.flag(m, "IS_FastClock"), c.fastAfterTick2);
      EXPECT_EQ(r.playing("FastSound"), c.fastAfterTick2);
      EXPECT_EQ(r.rt.get<Text>("ClockText")->color == Color::red(), c.fastAfterTick2);
    }
}

TEST(RoundClock, FastClockPlaysOncePerScene) {
  RoundRun r;
  r.rt.open(kGlass.scene);
  r.manager().LevelTime = {10};
  r.rt.frame();
  r.startRound();
  r.rt.seconds(1.1);
  ASSERT_TRUE(r.playing("FastSound"));
  r.rt.get<AudioSource>("FastSound")->stop();
  r.rt.seconds(3);
  EXPECT_FALSE(r.playing("FastSound"));
  EXPECT_TRUE(r.playing("ClockSound"));
}

TEST(RoundClock, ClockSoundStopsTickingOnceTheRoundIsOver) {
  RoundRun r;
  r.openRound(kTug.scene);
  r.startRound();
  r.rt.seconds(1.1);
  r.call(kTug, "GameOver");
  r.rt.get<AudioSource>("ClockSound")->stop();
  r.rt.seconds(2);
  EXPECT_FALSE(r.playing("ClockSound"));
}

// The doll round's display step ends the round in the frame the clock reaches 0; the
// others take the time-out action on the next clock step.
TEST(RoundClock, TimeOutFrameOfEachManager) {
  struct Case {
    ManagerScene m;
    int framesAfterZero;  // frames from the one that took the clock to 0 or below
  } cases[] = {{kDoll, 0}, {kCookie, 1}, {kGlass, 1}, {kTug, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m.scene);
    RoundRun r;
    r.rt.open(c.m.scene);
    r.manager().LevelTime = {0.04f};
    r.rt.frame();
    r.startRound();
    int frames = 0;
    while (r.timeLeft() > 0 && frames < 10) {
      r.rt.frame();
      ++frames;
    }
    ASSERT_EQ(frames, 3);
    EXPECT_EQ(r.text("ClockText"), "00:00");
    for (int i = 0; i < c.framesAfterZero; ++i) {
      EXPECT_TRUE(r.flag(c.m, "IS_GAME_RUNNING"));
      EXPECT_FALSE(r.rt.get<AudioSource>("OverSound")->isPlaying() ||
                   r.rt.get<AudioSource>("FallSound")->isPlaying());
      r.rt.frame();
    }
    // Lost now: the glass and tug rounds are over, the cookie round is in its hand-over.
    if (c.m.type == kCookie.type) {
      EXPECT_TRUE(r.flag(c.m, "IS_GAME_RUNNING"));
      EXPECT_TRUE(r.flag(c.m, "IS_Kill_Player"));
    } else {
      EXPECT_FALSE(r.flag(c.m, "IS_GAME_RUNNING"));
    }
    // The doll round stops counting with the loss, at the last value below zero.
    if (c.m.type == kDoll.type) {
      EXPECT_LE(r.timeLeft(), 0.0f);
    } else {
      EXPECT_EQ(r.timeLeft(), 0.0f);
    }
  }
}

TEST(RoundClock, DollTimeOutSetsHeadTimeFinishAndKeepsShowingZero) {
  GameManager::headTimeFinish = false;
  RoundRun r;
  r.rt.open(kDoll.scene);
  r.manager().LevelTime = {0.5f};
  r.rt.frame();
  r.startRound();
  r.rt.seconds(0.6);
  EXPECT_TRUE(GameManager::headTimeFinish);
  EXPECT_FALSE(r.flag(kDoll, "IS_GAME_RUNNING"));
  EXPECT_TRUE(r.playing("OverSound"));
  EXPECT_EQ(r.text("ClockText"), "00:00");
  GameManager::headTimeFinish = false;
}

// Once the hand-over has begun the clock stands still, while the tick goes on for as
// long as the round runs.
TEST(RoundClock, KillHandOverFreezesTheClockButNotTheTick) {
  for (const ManagerScene& m : {kCookie, kGlass}) {
    SCOPED_TRACE(m.scene);
    RoundRun r;
    r.openRound(m.scene);
    r.startRound();
    r.rt.seconds(2.5);
    ASSERT_TRUE(r.call(m, "Kill_Player_Anim_Call"));
    const float frozen = r.timeLeft();
    r.rt.get<AudioSource>("ClockSound")->stop();
    r.rt.seconds(1.1);
    EXPECT_EQ(r.timeLeft(), frozen);
    EXPECT_TRUE(r.flag(m, "IS_GAME_RUNNING"));
    EXPECT_TRUE(r.playing("ClockSound"));
  }
}

}  // namespace
}  // namespace ft::test
