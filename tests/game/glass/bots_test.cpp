// The bridge bots: the launcher's timing, the jump volumes' landing spots and push, the
// landing pause, a bot breaking a fragile panel, the end of the round, and the
// navigation bot's pauses on sturdy panels and its drop through fragile ones.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridge_fixture.h"
#include "glass/ai_jump_trigger.h"
#include "glass/bot_contoller.h"
#include "physics/colliders.h"
#include "physics/nav_mesh_agent.h"

namespace ft::test {

namespace {

using glass::AI_Jump_Trigger;
using glass::AI_Walking_Jump;
using glass::BotContoller;

GameObject& zoneOf(GameObject& panel) {
  for (Transform* t : panel.transform().children())
    if (t->gameObject().compareTag("TriggerZone")) return t->gameObject();
  throw std::runtime_error("no panel volume");
}

Contact entering(GameObject& other) {
  Contact c;
  c.other = &other;
  return c;
}

// A jump volume at the start platform's front edge that sends bots to row 0's panels.
const char* kStartJump = R"(    {"id": "startJump", "name": "StartJump", "position": [0, 0, 2.6],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 1.2, 0.4], "center": [0, 0.6, 0]},
                    {"type": "AI_Jump_Trigger", "Target1": {"ref": "row0/PanelL/Spot"}, "Target2": {"ref": "row0/PanelR/Spot"}}]},
)";

}  // namespace

TEST(GlassBots, TheLauncherSetsTheBotsOffFourSecondsApart) {
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    BridgeOptions o;
    o.bots = count;
    o.jumper = false;
    BridgeRun run(o);
    run.open();
    run.start(3.8);
    run.until([&] { return run.gm().IS_GAME_RUNNING; }, 1);
    const double t0 = run.now();
    std::vector<double> launched(static_cast<size_t>(count), -1);
    run.until(
        [&] {
          for (int i = 0; i < count; ++i)
            if (launched[static_cast<size_t>(i)] < 0 && run.bot(i).IS_Run)
              launched[static_cast<size_t>(i)] = run.now() - t0;
          return false;
        },
        10);
    for (int i = 0; i < count; ++i)
      EXPECT_NEAR(launched[static_cast<size_t>(i)], 4.0 * i, 0.05) << i;
    EXPECT_EQ(run.ui().TEMP_BOT, count - 1);
  }
}

TEST(GlassBots, AJumpVolumeHandsOverASpotThatIsSetAndAlwaysPushesUp) {
  struct Case {
    bool first, second;
  };
  for (const Case c :
       {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "Target1 " << c.first << ", Target2 " << c.second);
    BridgeOptions o;
    o.bots = 1;
    o.extra = kStartJump;
    BridgeRun run(o);
    run.open();
    run.start();
    auto* volume = run.rt.get<AI_Jump_Trigger>("StartJump");
    GameObject* spot1 = volume->Target1.get();
    GameObject* spot2 = volume->Target2.get();
    if (!c.first) volume->Target1 = nullptr;
    if (!c.second) volume->Target2 = nullptr;
    AI_Walking_Jump& bot = run.bot(0);
    // The push: up x 150 x 0.02 per entry, 1.5 m/s on a bot of mass 2.
    auto* rb = bot.gameObject().getComponent<Rigidbody>();
    bot.IS_Win = true;  // hold it still
    rb->setVelocity({});
    volume->OnTriggerEnter(entering(bot.gameObject()));
    const uint64_t steps = run.rt.world().stats().fixedSteps;
    run.until([&] { return run.rt.world().stats().fixedSteps > steps; }, 1);
    EXPECT_NEAR(rb->velocity().y, 1.5f - 9.81f * 0.02f, 0.05f);
    int got1 = 0, got2 = 0, none = 0;
    for (int i = 0; i < 40; ++i) {
      bot.Target1 = nullptr;
      volume->OnTriggerEnter(entering(bot.gameObject()));
      Transform* t = bot.Target1.get();
      got1 += t == &spot1->transform();
      got2 += t == &spot2->transform();
      none += t == nullptr;
    }
    EXPECT_EQ(got1 > 0, c.first);
    EXPECT_EQ(got2 > 0, c.second);
    EXPECT_EQ(none, c.first || c.second ? 0 : 40);
  }
}

// A second panel volume during the landing pause starts no second pause: a spot handed
// over after the pause cleared its own (1 s in) is not cleared again at 1.5 s.
TEST(GlassBots, ABotAlreadyPausingDoesNotPauseAgain) {
  BridgeOptions o;
  o.bots = 1;
  o.tables = {"[1]"};  // the spot used below is on the sturdy panel
  BridgeRun run(o);
  run.open();
  run.start();
  AI_Walking_Jump& bot = run.bot(0);
  GameObject& zone = zoneOf(*run.panelObject(0, 1));
  bot.OnTriggerEnter(entering(zone));
  EXPECT_TRUE(bot.CALL_Wait);
  run.rt.seconds(0.5);
  bot.OnTriggerEnter(entering(zone));
  run.rt.seconds(0.7);
  bot.Target1 = &run.panelObject(0, 0)->transform();
  run.rt.seconds(0.5);
  EXPECT_TRUE(bot.Target1);
  EXPECT_TRUE(bot.CALL_Wait);
  // The pause ends 1 s + 2 or 3 s after the first entry, once.
  ASSERT_TRUE(run.until([&] { return !bot.CALL_Wait; }, 3.5));
  EXPECT_TRUE(bot.IS_Run);
  EXPECT_FALSE(bot.Target1);
}

// Real bodies: a bot sent to a fragile panel breaks it, stops its own motion, falls and
// is removed at the death trigger; one sent to a sturdy panel lands, pauses and runs on.
TEST(GlassBots, ABotBreaksAFragilePanelAndFallsOrPausesOnASturdyOne) {
  for (bool fragile : {true, false}) {
    SCOPED_TRACE(fragile ? "fragile" : "sturdy");
    BridgeOptions o;
    o.bots = 1;
    o.jumper = false;
    o.tables = {fragile ? "[0]" : "[1]"};
    o.extra = kStartJump;
    BridgeRun run(o);
    run.open();
    auto* volume = run.rt.get<AI_Jump_Trigger>("StartJump");
    volume->Target2 = nullptr;  // always the left panel
    run.start();
    AI_Walking_Jump& bot = run.bot(0);
    Ref<GameObject> botObject = &bot.gameObject();
    if (fragile) {
      ASSERT_TRUE(run.until([&] { return run.panelObject(0, 0) == nullptr; }, 5));
      EXPECT_TRUE(bot.IS_Win);
      EXPECT_FALSE(bot.IS_Run);
      EXPECT_TRUE(run.until([&] { return !botObject; }, 4));
    } else {
      ASSERT_TRUE(run.until([&] { return bot.CALL_Wait; }, 5));
      run.rt.seconds(1);
      EXPECT_NE(run.panelObject(0, 0), nullptr);
      EXPECT_FALSE(bot.IS_Win);
      // It stands where the jump volume sent it: the left panel's landing spot.
      Transform* spot = run.panelObject(0, 0)->transform().find("Spot");
      ASSERT_NE(spot, nullptr);
      const float spotX = spot->position().x;
      EXPECT_NEAR(bot.transform().position().x, spotX, 0.3f);
      EXPECT_TRUE(run.until([&] { return bot.IS_Run; }, 4.5));
    }
  }
}

TEST(GlassBots, WhenTheRoundEndsTheBotsStopMovingOnTheirOwn) {
  BridgeOptions o;
  o.bots = 1;
  BridgeRun run(o);
  run.open();
  run.start(4.2);
  AI_Walking_Jump& bot = run.bot(0);
  ASSERT_TRUE(bot.IS_Run);
  run.gm().GameOver();
  const Vec3 at = bot.transform().position();
  run.rt.seconds(1);
  EXPECT_NEAR((bot.transform().position() - at).length(), 0, 0.01f);
}

// ---------------------------------------------------------------- navigation bots

namespace {

// A navigation bot standing on row 0's left panel, walking to the far platform; it breaks
// glass like the jumper does.
std::string navBot(float x) {
  return R"(    {"id": "nav", "name": "NavBot", "position": [)" + std::to_string(x) +
         R"(, 0.02, 5], "components": [
       {"type": "Rigidbody", "mass": 1, "freezeRotation": true},
       {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.5, 1.8, 0.4]},
       {"type": "Animator", "controller": "Jumper"},
       {"type": "NavMeshAgent", "speed": 2},
       {"type": "BotContoller", "Target1": {"ref": "navGoal"}}, {"type": "GlassBreaker"}]},
    {"id": "navGoal", "name": "NavGoal", "position": [)" +
         std::to_string(x) + R"(, 0, 20]},
)";
}

}  // namespace

TEST(GlassNavigationBot, OnASturdyPanelItStandsTwoToFourSecondsThenWalksOn) {
  BridgeOptions o;
  o.tables = {"[1]"};  // the left panel holds
  o.jumper = false;
  o.extra = navBot(-1.72f);
  BridgeRun run(o);
  run.open();
  auto* agent = run.rt.get<NavMeshAgent>("NavBot");
  EXPECT_TRUE(agent->isStopped);
  run.rt.press("StartButton");  // the scene's time runs from the tap
  run.rt.frame();
  const double t0 = run.now();
  ASSERT_TRUE(run.until([&] { return run.rt.logged("kontrol1"); }, 5));
  EXPECT_GE(run.now() - t0, 2.3);
  EXPECT_LE(run.now() - t0, 4.4);
  EXPECT_TRUE(run.rt.logged("kontrol2"));
  EXPECT_FALSE(agent->isStopped);
  const float z = run.rt.object("NavBot")->transform().position().z;
  run.rt.seconds(0.5);
  EXPECT_GT(run.rt.object("NavBot")->transform().position().z, z + 0.3f);
}

TEST(GlassNavigationBot, WithItsAgentSwitchedOffDuringThePauseItDoesNotWalkOn) {
  BridgeOptions o;
  o.tables = {"[1]"};
  o.jumper = false;
  o.extra = navBot(-1.72f);
  BridgeRun run(o);
  run.open();
  run.rt.press("StartButton");
  run.rt.seconds(1);
  run.rt.get<NavMeshAgent>("NavBot")->setEnabled(false);
  ASSERT_TRUE(run.until([&] { return run.rt.logged("kontrol1"); }, 5));
  run.rt.seconds(1);
  EXPECT_FALSE(run.rt.logged("kontrol2"));
}

TEST(GlassNavigationBot, OnAFragilePanelItDropsThroughAndIsRemoved) {
  BridgeOptions o;
  o.tables = {"[0]"};  // the left panel breaks
  o.jumper = false;
  o.extra = navBot(-1.72f);
  BridgeRun run(o);
  run.open();
  run.start(0.5);
  GameObject* nav = run.rt.object("NavBot");
  Ref<GameObject> alive = nav;
  EXPECT_FALSE(nav->getComponent<NavMeshAgent>()->enabled());
  EXPECT_EQ(nav->getComponent<Rigidbody>()->mass(), 100);
  EXPECT_EQ(nav->getComponent<BoxCollider>()->size(), (Vec3{0.05f, 0.05f, 0.05f}));
  EXPECT_TRUE(run.until([&] { return !alive; }, 4));
}

TEST(GlassNavigationBot, AtTheFinishItLogsAndIdlesForGoodTwoToFiveSecondsLater) {
  BridgeOptions o;
  o.tables = {"[1]"};
  o.jumper = false;
  o.extra = navBot(0);
  BridgeRun run(o);
  run.open();
  run.start(0.2);
  GameObject* nav = run.rt.object("NavBot");
  nav->transform().setPosition({0, 0.05f, rowZ(1) + 1});
  ASSERT_TRUE(run.until([&] { return run.rt.logged("Bot finish"); }, 1));
  const double t0 = run.now();
  auto* bc = nav->getComponent<BotContoller>();
  ASSERT_TRUE(run.until([&] { return bc->IS_Dance; }, 6));
  EXPECT_GE(run.now() - t0, 2.0);
  run.rt.frame();
  EXPECT_FALSE(nav->getComponent<NavMeshAgent>()->enabled());
}

}  // namespace ft::test
