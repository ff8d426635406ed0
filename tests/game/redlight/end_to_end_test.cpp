// The shipped scenes end to end: the loading scene opens the run, the autoplayer wins
// it and the next visit of the loading screen opens the next listed mini-game; a
// player who holds the stick through a red light loses; a fixed seed and fixed input
// always give the same run.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "redlight/autoplay_redlight.h"
#include "redlight_fixture.h"
#include "shell/loading_fill.h"
#include "ui/ui_system.h"

namespace ft::test {

TEST(RedLightEndToEnd, AutoplayWinsFromTheLoadingSceneAndTheNextVisitOpensTheNextGame) {
  RedLightRun run(3);
  std::vector<std::string> outcomes;
  installRedLightAutoplay(run.rt.world(),
                          {.print = [&](const std::string& l) { outcomes.push_back(l); }});
  run.rt.open("Loading");
  const std::vector<std::string> list = run.rt.get<Loading_Fill>("Loading")->All_Scene_name;
  ASSERT_FALSE(list.empty());
  ASSERT_EQ(list[0], "RedLight");
  ASSERT_TRUE(run.rt.untilScene("RedLight", 5));
  ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 60));
  EXPECT_NE(outcomes[0].find("RedLight level 1 won"), std::string::npos) << outcomes[0];
  ASSERT_TRUE(run.until([&] { return run.active("CompleteDialog"); }, 3));
  EXPECT_EQ(run.text("CompleteDialogBody").rfind("Level 1 cleared in ", 0), 0u)
      << run.text("CompleteDialogBody");
  // The autoplayer presses the complete dialog's button: back to the loading screen,
  // which opens the entry after the run (the first again when the run is the only one).
  ASSERT_TRUE(run.rt.untilScene("Loading", 10));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LEVEL_NUMBER), 1);
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), 1);
  const std::string next = list[1 % list.size()];
  ASSERT_TRUE(run.until([&] { return run.rt.world().sceneName() != "Loading"; }, 5));
  EXPECT_EQ(run.rt.world().sceneName(), next);
}

// An autoplayer that always makes its mistake walks into the first red light and is
// shot; then it retries the same level from the fail dialog.
TEST(RedLightEndToEnd, AutoplayWithMistakesLosesAndRetriesTheLevel) {
  RedLightRun run(3);
  std::vector<std::string> outcomes;
  installRedLightAutoplay(
      run.rt.world(),
      {.print = [&](const std::string& l) { outcomes.push_back(l); }, .mistakes = 1});
  run.open();
  ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 60));
  EXPECT_NE(outcomes[0].find("RedLight level 1 lost"), std::string::npos) << outcomes[0];
  ASSERT_TRUE(run.rt.untilScene("Loading", 10));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LEVEL_NUMBER), 0);
}

// A round limit ends the run once that many rounds are over, and the summary counts
// them per scene (always losing, the player stays in the run).
TEST(RedLightEndToEnd, AutoplayRoundLimitQuitsTheRunAndSumsItUp) {
  RedLightRun run(3);
  std::vector<std::string> outcomes;
  installRedLightAutoplay(
      run.rt.world(),
      {.print = [&](const std::string& l) { outcomes.push_back(l); }, .mistakes = 1, .rounds = 3});
  run.open();
  ASSERT_TRUE(run.until([&] { return run.rt.world().quitRequested(); }, 120));
  EXPECT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(autoplaySummary(run.rt.world()),
            "autoplay summary: 3 rounds, 0 won, 3 lost, 0 skipped; RedLight 3 (0 won, 3 lost, 0 "
            "skipped)");
}

// The last round of a limited run ends on its dialog, after the win stored the level.
TEST(RedLightEndToEnd, AutoplayRoundLimitKeepsTheLastRoundsLevel) {
  RedLightRun run(3);
  installRedLightAutoplay(run.rt.world(), {.print = [](const std::string&) {}, .rounds = 1});
  run.open();
  ASSERT_TRUE(run.until([&] { return run.rt.world().quitRequested(); }, 120));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LEVEL_NUMBER), 1);
}

TEST(RedLightEndToEnd, HoldingTheStickThroughARedLightLosesAndTheFailDialogFollows) {
  RedLightRun run(5);
  GameManager& gm = run.open();
  EXPECT_EQ(run.text("RemainText"), "456");
  EXPECT_TRUE(run.active("HomeScreen"));
  run.start();
  EXPECT_FALSE(run.active("HomeScreen"));
  EXPECT_TRUE(run.active("Joystick"));
  run.rt.hold({0, 1});
  ASSERT_TRUE(run.untilRed());
  ASSERT_TRUE(run.until([&] { return !gm.IS_GAME_RUNNING; }, 1.0));
  EXPECT_TRUE(run.player().isDying);
  EXPECT_FALSE(run.player().is_Win);
  const double lost = run.now();
  ASSERT_TRUE(run.until([&] { return run.active("FailDialog"); }, 3));
  EXPECT_NEAR(run.now() - lost, 2.0, 0.05);
  EXPECT_EQ(run.text("FailDialogBody"), "You moved on red light.");
  // Retry reloads the same round at the same level.
  run.rt.press("RetryButton");
  ASSERT_TRUE(run.rt.untilScene("Loading", 1));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LEVEL_NUMBER), 0);
}

// Space or Enter on the rate-us prompt (the desktop presses the default button) is "Not
// now": it counts a decline and opens no page; rating takes the button itself. The prompt
// shows over the home screen, whose start button is a default too.
TEST(RedLightEndToEnd, TheRatePromptsDefaultButtonIsNotNow) {
  RedLightRun run(3);
  run.open();
  run.rt.object("RateDialog")->SetActive(true);
  run.rt.frame();
  auto* ui = run.rt.world().system<UiSystem>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->pressDefaultButton());
  run.rt.frame();
  EXPECT_FALSE(run.active("RateDialog"));
  EXPECT_TRUE(run.active("HomeScreen")) << "the start button was not the one pressed";
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::RATE_CLICK_NO), 1);
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::RATE_CLICK_YES), 0);
  ASSERT_NE(Platform::current(), nullptr);
  EXPECT_TRUE(Platform::current()->openedUrls().empty());
}

// Positions and rotations of every object, and the round's state, folded into one number.
uint64_t stateHash(RedLightRun& run) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (GameObject* o : run.rt.world().objects()) {
    if (!o->activeInHierarchy()) continue;
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  }
  GameManager& gm = run.gm();
  const int ints[] = {gm.Total_Player, gm.TEMP_SQ, gm.IS_GAME_RUNNING, GameManager::headTime,
                      GameManager::headTimeFinish};
  mix(ints, sizeof ints);
  const float t = gm.timeLeft();
  mix(&t, sizeof t);
  return h;
}

TEST(RedLightDeterminism, AFixedSeedAndScriptGiveTheRecordedRun) {
  auto runOnce = [] {
    RedLightRun run(42);
    run.setLevel(4);  // rain and the blade as well
    run.open();
    for (int f = 0; f < 900; ++f) {
      if (f == 20) run.rt.press("StartButton");
      if (f == 40) run.rt.hold({0.2f, 1});
      if (f == 300) run.rt.release();
      if (f == 420) run.rt.hold({-0.1f, 1});
      run.rt.frame();
    }
    return stateHash(run);
  };
  const uint64_t a = runOnce();
  EXPECT_EQ(a, runOnce()) << "two runs differ";
  // Recorded with the shipped RedLight scene; update only on purpose, saying why. Last:
  // the bots' joints carry their limbs and the torso the number, so a bot has fewer
  // objects to fold in (the objects both had still fold to the same number).
  EXPECT_EQ(a, 5931924502962738802ull) << "hash " << a;
}

}  // namespace ft::test
