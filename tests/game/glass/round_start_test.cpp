// The glass round's start: the frozen home screen, the tap, the 3.8 s countdown with its
// label, and the round manager's own tick (break goal, kill flag, clock).
#include <gtest/gtest.h>

#include "anim/animator.h"
#include "audio/audio_source.h"
#include "bridge_fixture.h"

namespace ft::test {

namespace {

bool playing(BridgeRun& run, const std::string& source) {
  return run.rt.get<AudioSource>(source)->isPlaying();
}

}  // namespace

TEST(GlassStart, BeforeTheTapNothingMoves) {
  BridgeOptions o;
  o.bots = 1;
  BridgeRun run(o);
  run.open();
  const Vec3 bot = run.bot(0).transform().position();
  const double t0 = run.now();
  run.rt.seconds(5);
  EXPECT_EQ(run.rt.world().time().timeScale, 0);
  EXPECT_EQ(run.now(), t0);  // scaled time stands still
  EXPECT_EQ(run.text("ClockText"), "00:30");
  EXPECT_FALSE(run.gm().IS_GAME_RUNNING);
  // Scaled waits are held: the banner request (0.2 s) and the safe-panel hint (0.5 s).
  EXPECT_FALSE(run.rt.logged("Show Banner"));
  EXPECT_FALSE(run.panel(0, 1).BlinkGlass->activeSelf());
  // The jumper takes no command and the bots stay where they are.
  run.player().BT_Left_Move();
  run.rt.frames(3);
  EXPECT_FALSE(playing(run, "JumpSound"));
  EXPECT_EQ(run.player().PlayerDirection, glass::Direction::middle);
  EXPECT_EQ(run.bot(0).transform().position(), bot);
  // The tap sets the scene going: the banner 0.2 s later.
  run.rt.press("StartButton");
  run.rt.seconds(0.25);
  EXPECT_TRUE(run.rt.logged("Show Banner"));
}

TEST(GlassStart, TheTapShowsTheCountdownAndTheRoundRunsExactly3Point8SecondsLater) {
  BridgeRun run;
  run.open();
  run.rt.press("StartButton");
  run.rt.frame();
  const double tap = run.now();
  EXPECT_FALSE(run.active("Home"));
  EXPECT_TRUE(run.active("Gameplay"));
  EXPECT_TRUE(run.active("Countdown"));
  EXPECT_FALSE(run.gm().IS_GAME_RUNNING);
  EXPECT_FALSE(run.player().ISGAME_Running);
  ASSERT_TRUE(run.until([&] { return run.gm().IS_GAME_RUNNING; }, 5));
  EXPECT_NEAR(run.now() - tap, 3.8, 1.5 / 60);
  EXPECT_TRUE(run.player().ISGAME_Running);
  EXPECT_FALSE(run.active("Countdown"));
  EXPECT_TRUE(run.player().PlayerAnimator->getBool("Idle2"));
  // The clock runs from here, and Wait_Clock_Sound ticks a second later.
  run.rt.seconds(1.05);
  EXPECT_TRUE(playing(run, "TickSound"));
  EXPECT_EQ(run.text("ClockText"), "00:28");
}

TEST(GlassStart, CountdownLabelReadsTheWholeSecondsLeftThenGo) {
  BridgeRun run;
  run.open();
  run.rt.press("StartButton");
  run.rt.frame();
  const double tap = run.now();
  struct Step {
    double at;  // seconds after the tap
    const char* label;
  };
  for (const Step s : {Step{0.5, "3"}, Step{1.5, "2"}, Step{2.5, "1"}, Step{3.5, "0"},
                       Step{3.79, "0"}, Step{3.95, "0"}, Step{4.05, "GO!"}, Step{9, "GO!"}}) {
    run.until([&] { return run.now() - tap >= s.at; }, 10);
    EXPECT_EQ(run.text("CountdownText"), s.label) << s.at << " s after the tap";
  }
  // The display went away at 3.8 s with 0 as its last value.
  EXPECT_FALSE(run.active("Countdown"));
}

TEST(GlassStart, TickCompletesOnTheBreakGoalAndHoldsWhileTheKillFlagIsSet) {
  struct Case {
    int current, target;
    bool kill;
    bool completes, clockRuns;
  };
  for (const Case c : {Case{49, 50, false, false, true}, Case{50, 50, false, true, false},
                       Case{60, 50, true, false, false}, Case{0, 50, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.current << "/" << c.target << " kill " << c.kill);
    BridgeRun run;
    run.open();
    run.start();
    run.gm().Current_Break = c.current;
    run.gm().Break_Target = c.target;
    run.gm().IS_Kill_Player = c.kill;
    const float before = run.gm().timeValue;
    run.rt.seconds(0.5);
    EXPECT_EQ(run.gm().outcome() == RoundOutcome::Won, c.completes);
    EXPECT_EQ(run.gm().timeValue < before, c.clockRuns);
  }
}

TEST(GlassStart, TheClockRunningOutFailsTheRound) {
  BridgeOptions o;
  o.levelTime = "[2]";
  BridgeRun run(o);
  run.open();
  run.start();
  run.rt.seconds(2.1);
  EXPECT_EQ(run.gm().outcome(), RoundOutcome::Lost);
  EXPECT_TRUE(playing(run, "FallSound"));
  run.rt.seconds(1.1);
  EXPECT_TRUE(run.active("FailDialog"));
  EXPECT_EQ(run.text("FailReason"), "Time ran out.");
  EXPECT_FALSE(run.rt.object("Player")->activeSelf());
}

TEST(GlassStart, PlayAgainLoadsTheFirstBuiltSceneAndExitGameQuits) {
  BridgeRun run;
  run.open();
  run.ui().ExitGame();
  EXPECT_TRUE(run.rt.world().quitRequested());
  run.ui().PlayAgain();
  EXPECT_EQ(run.rt.world().pendingScene(), std::optional<std::string>("Bridge"));
}

}  // namespace ft::test
