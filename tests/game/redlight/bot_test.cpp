// Bots on the doll fixture with the real bot template: the stop chance, one death per
// bot, the time-out that spares them, and the freeze at the end of the round.
#include <gtest/gtest.h>

#include "anim/animator.h"

#include "doll_fixture.h"

namespace ft::test {

namespace {

// `n` bots spread over the field (z 2..9), with no runner to end the round.
DollOptions crowd(int n, std::string walk = "[2]", std::string stop = "[3]",
                  std::string levelTime = "[30]") {
  DollOptions o = opts(std::move(walk), std::move(stop), std::move(levelTime), false);
  for (int i = 0; i < n; ++i)
    o.spawns.push_back(
        {-18.0f + static_cast<float>(i % 25) * 1.5f, 0, 2.0f + static_cast<float>(i / 25) * 0.5f});
  return o;
}

std::vector<BotAI*> bots(GameManager& gm) {
  std::vector<BotAI*> out;
  for (const auto& b : gm.bots()) out.push_back(b->getComponent<BotAI>());
  return out;
}

}  // namespace

TEST(Bots, EachStopsWithItsOwnChanceOncePerStopPhase) {
  struct Case {
    float intelligence;
    double low, high;  // share of bots that stop
  };
  for (const Case& c : {Case{30, 0.22, 0.38}, Case{100, 1.0, 1.0}, Case{65, 0.56, 0.74}}) {
    SCOPED_TRACE(c.intelligence);
    DollRun run(crowd(300), 11);
    GameManager& gm = run.openDoll(0);
    run.rt.frame();  // the bots' own start draws their intelligence
    for (BotAI* b : bots(gm)) b->intelligence = c.intelligence;
    run.startRound();
    ASSERT_TRUE(run.untilRed());
    run.rt.frames(2);
    int stopped = 0, dying = 0;
    for (BotAI* b : bots(gm)) {
      stopped += b->stopped();
      dying += b->isDying;
      EXPECT_NE(b->stopped(), b->isDying) << "in the field a bot either stops or is shot";
    }
    const double share = stopped / 300.0;
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
    // The decision holds for the whole phase: nobody who stopped is shot later in it.
    run.rt.seconds(2.5);
    int dyingLater = 0;
    for (BotAI* b : bots(gm)) dyingLater += b->isDying;
    EXPECT_EQ(dyingLater, dying);
  }
}

TEST(Bots, AShotBotDiesOnceAndLowersTheCounterOnce) {
  DollRun run(crowd(1, "[2]", "[2.5]"), 4);
  GameManager& gm = run.openDoll(0);
  run.rt.frame();
  BotAI* bot = bots(gm)[0];
  bot->intelligence = -1;  // never stops
  run.startRound();
  ASSERT_TRUE(run.untilRed());
  run.rt.frames(2);
  EXPECT_TRUE(bot->isDying);
  EXPECT_TRUE(run.until([&] { return gm.Total_Player < 456; }, 2.1)) << "shot within 2 s";
  const int after = gm.Total_Player;
  EXPECT_GE(456 - after, 20);
  bot->Cutter_Death();  // already dying: nothing more
  ASSERT_TRUE(run.untilGreen());
  ASSERT_TRUE(run.untilRed());
  run.rt.seconds(2.2);
  EXPECT_EQ(gm.Total_Player, after);
  EXPECT_EQ(bot->Anim_Obj->currentClip(), "Armature|puddle_fall");
}

TEST(Bots, AWalkerShortOfTheFieldDiesWhenItEntersDuringTheStopPhase) {
  DollOptions o = crowd(0, "[0.5]", "[4]");
  o.spawns = {{0, 0, -2.5f}};
  DollRun run(o, 2);
  GameManager& gm = run.openDoll(0);
  run.rt.frame();
  BotAI* bot = bots(gm)[0];
  bot->intelligence = -1;
  run.startRound();
  ASSERT_TRUE(run.untilRed());
  run.rt.frames(2);
  EXPECT_FALSE(bot->isDying) << "not in the field yet";
  EXPECT_TRUE(run.until([&] { return bot->isDying; }, 2.0));
  EXPECT_GT(bot->transform().position().z, -0.5f);
}

TEST(Bots, TheTimeOutSparesThemAndTheEndOfTheRoundFreezesThem) {
  DollRun run(crowd(20, "[10]", "[1]", "[1.5]"), 6);
  GameManager& gm = run.openDoll(0);
  run.startRound();
  while (gm.timeLeft() > 0) run.rt.frame();
  ASSERT_FALSE(gm.IS_GAME_RUNNING);
  std::vector<Vec3> at;
  for (BotAI* b : bots(gm)) at.push_back(b->transform().position());
  run.rt.seconds(3);
  size_t i = 0;
  for (BotAI* b : bots(gm)) {
    EXPECT_FALSE(b->isDying);
    EXPECT_EQ(b->transform().position(), at[i++]) << "frozen";
    EXPECT_EQ(b->Anim_Obj->currentClip(), "Armature|idle_empty_6");
  }
}

TEST(Bots, TheyWalkTowardTheTargetOnGreenAndTheCutterKillsThemWithoutAShot) {
  DollRun run(crowd(3, "[10]", "[1]"), 8);
  GameManager& gm = run.openDoll(3);
  run.rt.frame();
  run.startRound();
  std::vector<BotAI*> bs = bots(gm);
  const float z0 = bs[0]->transform().position().z;
  run.rt.seconds(1);
  const float walked = bs[0]->transform().position().z - z0;
  EXPECT_GT(walked, 0.5f * (bs[0]->walkSpeed() - 0.1f));
  const float templateSpeed = gm.Bot->getComponent<BotAI>()->walkSpeed();
  EXPECT_LE(bs[0]->walkSpeed(), templateSpeed) << "the template's speed lowered by up to 1";
  EXPECT_GE(bs[0]->walkSpeed(), templateSpeed - 1);
  EXPECT_GE(bs[0]->intelligence, 30);
  EXPECT_LE(bs[0]->intelligence, 100);
  run.rt.object("Blade")->transform().setPosition(bs[2]->transform().position());
  run.rt.seconds(0.5);
  EXPECT_TRUE(bs[2]->isDying);
  EXPECT_EQ(bs[2]->Anim_Obj->currentClip(), "Armature|puddle_fall");
  EXPECT_EQ(gm.Total_Player, 456) << "a cut is no shot";
  EXPECT_FALSE(bs[0]->isDying);
}

// The eye laser looks for its target among the dying the round keeps: a bot shot on red
// and one cut by the blade are both there, in the crowd's order, each once.
TEST(Bots, TheRoundKeepsEveryDyingBotInTheCrowdsOrder) {
  DollRun run(crowd(4, "[2]", "[2]"), 8);
  GameManager& gm = run.openDoll(3);
  run.rt.frame();
  std::vector<BotAI*> bs = bots(gm);
  for (BotAI* b : bs) b->intelligence = 101;  // they all stop on red
  bs[1]->intelligence = -1;                   // but this one
  run.startRound();
  run.rt.seconds(0.5);
  EXPECT_TRUE(gm.dyingBots().empty());
  run.rt.object("Blade")->transform().setPosition(bs[3]->transform().position());
  run.rt.seconds(0.5);
  ASSERT_TRUE(bs[3]->isDying);
  ASSERT_TRUE(run.untilRed());
  run.rt.frames(2);
  ASSERT_TRUE(bs[1]->isDying);
  bs[1]->Cutter_Death();  // already dying: noted once
  gm.noteDying(*bs[3]);
  std::vector<BotAI*> kept, dying;
  for (const auto& b : gm.dyingBots()) kept.push_back(b.bot);
  for (BotAI* b : bs)
    if (b->isDying) dying.push_back(b);
  EXPECT_EQ(kept, dying);
  EXPECT_FALSE(bs[0]->isDying);
  // A bot that is not one of the round's is not taken in.
  BotAI& stranger = *run.rt.world().instantiate(*gm.Bot).getComponent<BotAI>();
  gm.noteDying(stranger);
  EXPECT_EQ(gm.dyingBots().size(), dying.size());
}

// Objects in a tree, the root included.
static int treeSize(const GameObject& o) {
  int n = 1;
  for (Transform* c : o.transform().children()) n += treeSize(c->gameObject());
  return n;
}

TEST(Bots, EachKeepsOnlyTheModelItShowsAndAnimatesThatOne) {
  DollRun run(crowd(60, "[2]", "[2.5]"), 3);
  GameManager& gm = run.openDoll(0);
  run.rt.frame();
  const BotAI& tmpl = *gm.Bot->getComponent<BotAI>();
  ASSERT_GE(tmpl.All_New_AI_Model.size(), 2u);
  std::set<int> shown;
  std::vector<BotAI*> bs = bots(gm);
  for (BotAI* b : bs) {
    ASSERT_EQ(b->All_New_AI_Model.size(), tmpl.All_New_AI_Model.size());
    const size_t k = static_cast<size_t>(b->shownModel());
    shown.insert(b->shownModel());
    int live = 0;
    for (const auto& m : b->All_New_AI_Model) live += m ? 1 : 0;
    EXPECT_EQ(live, 1) << "the models not shown are gone";
    GameObject* model = b->All_New_AI_Model[k].get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_EQ(&b->Anim_Obj->gameObject(), model);
    // The bot's tree is the template's less the other models, and it holds one
    // state machine and clip player: the shown model's.
    int expected = treeSize(*gm.Bot);
    for (size_t i = 0; i < tmpl.All_New_AI_Model.size(); ++i)
      if (i != k) expected -= treeSize(*tmpl.All_New_AI_Model[i]);
    EXPECT_EQ(treeSize(b->gameObject()), expected);
    const auto animators = b->gameObject().getComponentsInChildren<Animator>(true);
    ASSERT_EQ(animators.size(), 1u);
    EXPECT_EQ(&animators[0]->gameObject(), model);
    EXPECT_EQ(b->gameObject().getComponentsInChildren<Animation>(true).size(), 1u);
    EXPECT_TRUE(b->gameObject().compareTag("Opponent"));
  }
  EXPECT_EQ(shown.size(), 4u);

  // The kept model still runs, stops and falls: one bot never stops, one always does.
  BotAI* walker = bs[0];
  BotAI* stopper = bs[1];
  walker->intelligence = -1;
  stopper->intelligence = 101;
  run.startRound();
  run.rt.frames(3);
  EXPECT_EQ(walker->Anim_Obj->currentClip(), "Armature|run_empty_5");
  EXPECT_TRUE(walker->All_New_AI_Model[static_cast<size_t>(walker->shownModel())]
                  ->getComponent<Animator>()
                  ->getBool("isWalking"));
  ASSERT_TRUE(run.untilRed());
  run.rt.frames(2);
  EXPECT_EQ(stopper->Anim_Obj->currentClip(), "Armature|idle_empty_6");
  EXPECT_FALSE(stopper->isDying);
  EXPECT_TRUE(walker->isDying);
  const int before = gm.Total_Player;
  run.rt.seconds(2.4);
  EXPECT_LT(gm.Total_Player, before) << "the shot lowers the counter";
  EXPECT_EQ(walker->Anim_Obj->currentClip(), "Armature|puddle_fall");
  EXPECT_TRUE(walker->All_New_AI_Model[static_cast<size_t>(walker->shownModel())]
                  ->getComponent<Animator>()
                  ->getBool("isDying"));
}

}  // namespace ft::test
