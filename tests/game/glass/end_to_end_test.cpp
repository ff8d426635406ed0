// The shipped glass scene end to end: the loading scene opens it at its entry, the
// autoplayer wins, the level advances and the next visit opens the next game; a jump
// onto the fragile panel breaks it and the fall ends in the fail dialog.
#include <gtest/gtest.h>

#include "anim/animator.h"
#include "glass/autoplay_glass.h"
#include "glass/break_glass.h"
#include "glass_fixture.h"
#include "shell/loading_fill.h"

namespace ft::test {

TEST(GlassEndToEnd, AutoplayWinsFromTheLoadingSceneAndTheNextVisitOpensTheNextGame) {
  GlassRun run(5);
  std::vector<std::string> outcomes;
  installGlassAutoplay(run.rt.world(),
                       {.print = [&](const std::string& l) { outcomes.push_back(l); }});
  run.rt.open("Loading");
  const std::vector<std::string> list = run.rt.get<Loading_Fill>("Loading")->All_Scene_name;
  const auto entry = std::find(list.begin(), list.end(), "Glass");
  ASSERT_NE(entry, list.end());
  const int index = static_cast<int>(entry - list.begin());
  run.rt.world().prefs().setInt(keys::LOAD_SCENE_NUMBER, index);
  ASSERT_TRUE(run.rt.untilScene("Glass", 5));
  ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 90));
  EXPECT_NE(outcomes[0].find("Glass level 1 won"), std::string::npos) << outcomes[0];
  EXPECT_TRUE(run.rt.logged("finish"));
  ASSERT_TRUE(run.rt.untilScene("Loading", 10));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::GLASS_LEVEL_NUMBER), 1);
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), index + 1);
  // The entry after the bridge, or the first one when the bridge is the last.
  const std::string next = list[static_cast<size_t>(index + 1) % list.size()];
  ASSERT_TRUE(run.until([&] { return run.rt.world().sceneName() != "Loading"; }, 5));
  EXPECT_EQ(run.rt.world().sceneName(), next);
}

// Every level of the table, from a fresh store, is crossed by the autoplayer that follows
// the hint, whatever the bots draw: bots landing on the jumper's panel must not knock its
// next jump off course (they once did, at levels 3 and 4, with the bots' first draws).
TEST(GlassEndToEnd, FollowingTheHintCrossesEveryTabledLevel) {
  for (int level = 0; level < 10; ++level)
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      GlassRun run(seed);
      std::vector<std::string> outcomes;
      installGlassAutoplay(run.rt.world(),
                           {.print = [&](const std::string& l) { outcomes.push_back(l); }});
      run.setLevel(level);
      run.open();
      ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 70));
      EXPECT_NE(outcomes[0].find(" won"), std::string::npos) << outcomes[0];
    }
}

// An autoplayer that always makes its mistake jumps onto the first fragile panel and
// loses; it retries the same level from the fail dialog.
TEST(GlassEndToEnd, AutoplayWithMistakesTakesTheOtherPanelAndLoses) {
  GlassRun run(7);
  std::vector<std::string> outcomes;
  installGlassAutoplay(
      run.rt.world(),
      {.print = [&](const std::string& l) { outcomes.push_back(l); }, .mistakes = 1});
  run.open();
  Ref<GameObject> fragile;
  for (Ref<GameObject>& p : run.rows().front()->Glass_Obj)
    if (p->getComponent<glass::BreakGlass>()->BreakByImpulse) fragile = p;
  ASSERT_TRUE(fragile);
  ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 20));
  EXPECT_NE(outcomes[0].find("Glass level 1 lost"), std::string::npos) << outcomes[0];
  EXPECT_FALSE(fragile);  // it broke under the jumper
  ASSERT_TRUE(run.rt.untilScene("Loading", 10));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::GLASS_LEVEL_NUMBER), 0);
}

// The player presses the key of the side whose panel is fragile: it breaks under the
// jumper, who falls into the death trigger; the fail dialog follows.
TEST(GlassEndToEnd, AJumpOntoTheFragilePanelBreaksItAndTheFallFailsTheRound) {
  GlassRun run;
  run.open();
  run.start();
  auto* first = run.rows().front();
  const bool leftBreaks = first->Glass_Obj[0]->getComponent<glass::BreakGlass>()->BreakByImpulse;
  Ref<GameObject> fragile = first->Glass_Obj[leftBreaks ? 0 : 1];
  run.rt.key(leftBreaks ? Key::A : Key::D);
  run.rt.frame();
  EXPECT_EQ(run.player().PlayerDirection,
            leftBreaks ? glass::Direction::left : glass::Direction::right);
  ASSERT_TRUE(run.until([&] { return !fragile; }, 2));
  EXPECT_FALSE(run.player().ISGAME_Running);
  // The pane went from under it: it falls in its falling pose, not standing.
  run.rt.frame();
  EXPECT_FALSE(run.player().IsGrounded);
  EXPECT_TRUE(run.player().PlayerAnimator->getBool("inAir"));
  ASSERT_TRUE(run.until([&] { return run.gm().outcome() == RoundOutcome::Lost; }, 5));
  EXPECT_FALSE(run.player().isAlive);
  run.rt.seconds(1.1);
  EXPECT_TRUE(run.active("FailDialog"));
  EXPECT_EQ(run.rt.world().prefs().getInt(keys::GLASS_LEVEL_NUMBER), 0);
}

// Positions and rotations of every object, and the round's state, folded into one number.
uint64_t stateHash(GlassRun& run) {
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
  Glass_GameManager& gm = run.gm();
  const int ints[] = {gm.IS_GAME_RUNNING, static_cast<int>(gm.outcome()),
                      static_cast<int>(run.player().PlayerDirection), run.player().IsGrounded};
  mix(ints, sizeof ints);
  const float t = gm.timeLeft();
  mix(&t, sizeof t);
  return h;
}

// The bots' draws, the shards and the jumper's flights under a fixed seed and fixed
// presses: the same run every time.
TEST(GlassDeterminism, AFixedSeedAndScriptGiveTheRecordedRun) {
  auto runOnce = [] {
    GlassRun run(42);
    run.setLevel(3);
    run.open();
    for (int f = 0; f < 1500; ++f) {
      if (f == 20) run.rt.press("StartButton");
      if (f == 270) run.rt.press("LeftButton");
      if (f == 400) run.rt.press("RightButton");
      if (f == 520) run.rt.press("RightButton");
      run.rt.frame();
    }
    return stateHash(run);
  };
  const uint64_t a = runOnce();
  EXPECT_EQ(a, runOnce()) << "two runs differ";
  // Recorded with the shipped Glass scene; update only on purpose, saying why.
  EXPECT_EQ(a, 17898205934607132789ull) << "hash " << a;
}

}  // namespace ft::test
