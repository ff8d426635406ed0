// The dialogs' own lines on the doll fixture: the fail dialog says what ended the round
// (a shot on red, the blade, the clock), also when a second cause follows the first;
// the complete dialog names the level just cleared and the time it took.
#include <gtest/gtest.h>

#include "doll_fixture.h"

namespace ft::test {

namespace {

enum class Ending {
  HoldThroughRed,
  BladeOnGreen,
  StandInFieldAtTimeOut,
  NeverEnterAtTimeOut,
  ShotOnRedThenClockRunsOut
};

}  // namespace

TEST(FailReason, TheDialogNamesWhatEndedTheRound) {
  struct Case {
    const char* name;
    Ending ending;
    Vec3 start;
    const char* walk;
    const char* stop;
    const char* levelTime;
    int level;
    FailCause cause;
    const char* line;
  };
  const Case cases[] = {
      {"held the stick through red",
       Ending::HoldThroughRed,
       {0, 0, 3},
       "[2]",
       "[3]",
       "[30]",
       0,
       FailCause::RedLight,
       "You moved on red light."},
      {"the blade on green",
       Ending::BladeOnGreen,
       {0, 0, 5},
       "[5]",
       "[3]",
       "[30, 30, 30, 30]",
       3,
       FailCause::Blade,
       "The blade cut you."},
      {"standing in the field at the time-out",
       Ending::StandInFieldAtTimeOut,
       {0, 0, 5},
       "[10]",
       "[1]",
       "[1.5]",
       0,
       FailCause::TimeOut,
       "Time ran out."},
      {"never entered the field",
       Ending::NeverEnterAtTimeOut,
       {0, 0, -2},
       "[10]",
       "[1]",
       "[1.5]",
       0,
       FailCause::TimeOut,
       "Time ran out."},
      // Shot at 2 s; the clock ends the round at 2.3 s, before the fall's own GameOver.
      {"shot on red, then the clock ran out",
       Ending::ShotOnRedThenClockRunsOut,
       {0, 0, 3},
       "[2]",
       "[3]",
       "[2.3]",
       0,
       FailCause::RedLight,
       "You moved on red light."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DollOptions o = opts(c.walk, c.stop, c.levelTime);
    o.player = c.start;
    DollRun run(o);
    GameManager& gm = run.openDoll(c.level);
    run.startRound();
    switch (c.ending) {
      case Ending::HoldThroughRed:
      case Ending::ShotOnRedThenClockRunsOut:
        run.rt.hold({0, 0.01f});
        break;
      case Ending::BladeOnGreen:
        run.rt.frame();
        run.rt.object("Blade")->transform().setPosition(run.playerT().position());
        break;
      case Ending::StandInFieldAtTimeOut:
      case Ending::NeverEnterAtTimeOut:
        break;
    }
    ASSERT_TRUE(run.until([&] { return !gm.IS_GAME_RUNNING; }, 5));
    EXPECT_FALSE(run.player().is_Win);
    EXPECT_EQ(gm.failCause(), c.cause);
    ASSERT_TRUE(run.until([&] { return run.active("Fail"); }, 2.5));
    EXPECT_EQ(run.text("Reason"), c.line);
  }
}

// The texts are scene data: a scene may word them its own way.
TEST(FailReason, TheLinesComeFromTheScene) {
  DollOptions o = opts("[10]", "[1]", "[1]");
  DollRun run(o);
  GameManager& gm = run.openDoll(0);
  gm.Time_Out_Reason = "Too slow!";
  run.startRound();
  ASSERT_TRUE(run.until([&] { return run.active("Fail"); }, 4));
  EXPECT_EQ(run.text("Reason"), "Too slow!");
}

TEST(WinSummary, TheCompleteDialogNamesTheLevelJustClearedAndItsTime) {
  DollOptions o = opts("[10]", "[1]", "[30, 30, 30]");
  o.player = {0, 0, 12};
  DollRun run(o);
  run.rt.world().prefs().setInt(keys::DISPLAY_LEVEL_NUMBER, 6);
  GameManager& gm = run.openDoll(1);
  run.startRound();
  run.rt.seconds(1.0);
  run.rt.hold({0, 1});
  ASSERT_TRUE(run.until([&] { return run.player().is_Win; }, 3));
  const float took = gm.roundSeconds();
  EXPECT_GT(took, 1.5f);
  ASSERT_TRUE(run.until([&] { return run.active("Complete"); }, 2.5));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::DISPLAY_LEVEL_NUMBER), 7) << "advanced by now";
  char want[64];
  std::snprintf(want, sizeof want, "Level 7 cleared in %.1f s", static_cast<double>(took));
  EXPECT_EQ(run.text("Summary"), want) << "the level cleared, not the next one";
}

}  // namespace ft::test
