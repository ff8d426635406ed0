// Leaving a round: restart through the loading scene with or without an interstitial,
// the rewarded skip, the skip button, quit, and the live-instance rule.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace ft::test {
namespace {

// A lost doll round at level 2 (the fixture list opens it for a stored index of 0).
void loseDollRound(RoundRun& r) {
  r.setPref(kDoll.levelKey, 2);
  r.openRound(kDoll.scene);
  r.startRound();
  r.call(kDoll, "GameOver");
  r.rt.seconds(2.5);
  ASSERT_TRUE(r.active("FailDialog"));
}

TEST(RoundNavigation, RestartAfterALossReplaysTheSameRoundAndShowsAnInterstitial) {
  RoundRun r;
  loseDollRound(r);
  r.call(kDoll, "Restart_BT");
  EXPECT_EQ(r.scene(), kDoll.scene) << "the load happens at the end of the frame";
  EXPECT_EQ(r.rt.countLogged("Show INS"), 1u);
  r.rt.frame();
  EXPECT_EQ(r.scene(), "Loading");
  ASSERT_TRUE(r.untilSceneIs(kDoll.scene));
  r.rt.frame();
  EXPECT_EQ(r.text("LevelText"), "Level - 1");
  EXPECT_EQ(r.text("ClockText"), "00:30");
  EXPECT_EQ(r.pref(kDoll.levelKey), 2);
  EXPECT_FALSE(r.hasPref(keys::LOAD_SCENE_NUMBER));
  EXPECT_EQ(r.rt.countLogged("Show INS"), 1u);
}

TEST(RoundNavigation, SkipVideoRequestSuppressesTheInterstitial) {
  RoundRun r;
  loseDollRound(r);
  r.call(kDoll, "WatchVideo_To_Skip_Lvl");
  EXPECT_TRUE(r.flag(kDoll, "IS_SkipLVL"));
  EXPECT_EQ(r.rt.countLogged("Show Reward"), 1u);
  EXPECT_EQ(r.pref(kDoll.levelKey), 2) << "the skip comes only with the reward";
  // No reward came; the player leaves through the restart button.
  r.call(kDoll, "Restart_BT");
  r.rt.frame();
  EXPECT_EQ(r.scene(), "Loading");
  EXPECT_FALSE(r.rt.logged("Show INS"));
}

// The reward callback skips the live round once: the level advances, the loading
// screen opens the next mini-game, and no interstitial shows.
TEST(RoundNavigation, GrantedRewardSkipsTheLevelOnce) {
  RoundRun r;
  loseDollRound(r);
  r.call(kDoll, "WatchVideo_To_Skip_Lvl");
  ADS_Manager::instance->Add_Reward_Method_Call();
  EXPECT_EQ(r.pref(kDoll.levelKey), 3);
  EXPECT_EQ(r.pref(keys::DISPLAY_LEVEL_NUMBER), 1);
  EXPECT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), 1);
  ASSERT_TRUE(r.untilSceneIs(kCookie.scene));
  EXPECT_FALSE(r.rt.logged("Show INS"));
  EXPECT_EQ(r.pref(kDoll.levelKey), 3);
}

// The skip button on the complete dialog advances a second time: the next visit to the
// loading screen passes over one mini-game.
TEST(RoundNavigation, SkipOnTheCompleteDialogAdvancesAgain) {
  RoundRun r;
  r.openRound(kDoll.scene);
  r.startRound();
  r.call(kDoll, "LVL_Complete");
  r.rt.seconds(2.1);
  ASSERT_TRUE(r.active("CompleteDialog"));
  ASSERT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), 1);
  r.call(kDoll, "SKIP_LEVEL_BTN");
  EXPECT_EQ(r.pref(kDoll.levelKey), 2);
  EXPECT_EQ(r.pref(keys::DISPLAY_LEVEL_NUMBER), 2);
  EXPECT_EQ(r.pref(keys::LOAD_SCENE_NUMBER), 2);
  EXPECT_EQ(r.rt.countLogged("Show INS"), 1u);
  ASSERT_TRUE(r.untilSceneIs(kGlass.scene));
  // The win sequence's rate rule never ran: the scene was left first.
  EXPECT_FALSE(r.hasPref(keys::RATE_Dialog_Open));
}

TEST(RoundNavigation, WithoutAFacadeNoAdIsAskedForAndTheSkipRequestOnlyMarks) {
  RoundRun r;
  r.openRound(kTug.scene);
  r.rt.world().destroy(*r.rt.object("Ads"));
  r.rt.frame();
  ASSERT_FALSE(ADS_Manager::instance);
  r.rt.clearLog();
  r.call(kTug, "WatchVideo_To_Skip_Lvl");
  EXPECT_TRUE(r.flag(kTug, "IS_SkipLVL"));
  EXPECT_FALSE(r.hasPref(kTug.levelKey));
  r.call(kTug, "Restart_BT");
  r.rt.frame();
  EXPECT_EQ(r.scene(), "Loading");
  EXPECT_FALSE(r.rt.logged("Show Reward"));
  EXPECT_FALSE(r.rt.logged("Show INS"));
}

TEST(RoundNavigation, QuitButtonAsksTheAppToQuit) {
  RoundRun r;
  r.openRound(kGlass.scene);
  EXPECT_FALSE(r.rt.world().quitRequested());
  r.call(kGlass, "BT_QUIT_YES");
  EXPECT_TRUE(r.rt.world().quitRequested());
}

// Each class keeps its own instance, and an instance of an unloaded scene no longer
// counts: a reward in the loading scene changes nothing.
TEST(RoundNavigation, InstanceCountsOnlyWhileItsSceneIsLoaded) {
  RoundRun r;
  r.openRound(kCookie.scene);
  EXPECT_EQ(Cookie_Game_Manager::instance.get(), &r.manager());
  EXPECT_FALSE(GameManager::instance);
  EXPECT_FALSE(Glass_GameManager::instance);
  EXPECT_FALSE(TugWar_GameManager::instance);
  r.call(kCookie, "Restart_BT");
  r.rt.frame();
  ASSERT_EQ(r.scene(), "Loading");
  EXPECT_FALSE(Cookie_Game_Manager::instance);
  ADS_Manager::instance->Add_Reward_Method_Call();
  EXPECT_FALSE(r.hasPref(kCookie.levelKey));
  EXPECT_FALSE(r.hasPref(keys::LOAD_SCENE_NUMBER));
}

TEST(RoundNavigation, ButtonOperationsAreCallableByName) {
  const char* ops[] = {"GameOver",       "LVL_Complete", "Restart_BT", "WatchVideo_To_Skip_Lvl",
                       "SKIP_LEVEL_BTN", "BT_QUIT_YES"};
  TypeRegistry types;
  registerGameTypes(types);
  for (const ManagerScene& m : kAllManagers) {
    const TypeInfo* t = types.find(m.type);
    ASSERT_NE(t, nullptr) << m.type;
    for (const char* op : ops) EXPECT_NE(t->op(op), nullptr) << m.type << "." << op;
    const bool handOver = m.type == kCookie.type || m.type == kGlass.type;
    EXPECT_EQ(t->op("Kill_Player_Anim_Call") != nullptr, handOver) << m.type;
  }
}

}  // namespace
}  // namespace ft::test
