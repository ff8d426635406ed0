// Breaking glass: the thresholds a landing is measured against, the slowdown on every
// panel contact, what a break leaves behind (shards, the sound, no panel), whose flags a
// break changes, the safe-panel hint and the tap.
#include <gtest/gtest.h>

#include "audio/audio_source.h"
#include "bridge_fixture.h"
#include "glass/glass_breaker.h"
#include "view/mesh_renderer.h"

namespace ft::test {

namespace {

using glass::BreakGlass;
using glass::GlassBreaker;

// A loose body that can break glass, tagged as asked ("Rock": no behaviour of its own).
const char* kRock = R"(    {"id": "rock", "name": "Rock", "position": [6, 3, 0], "components": [
       {"type": "Rigidbody", "mass": 0.5}, {"type": "BoxCollider"}, {"type": "GlassBreaker"}]},
)";

// Reports a contact of `body` with `panel` at relative velocity (0, -v, 0), as the
// physics does after a step.
void touch(GameObject& body, GameObject& panel, float v) {
  Contact c;
  c.other = &panel;
  c.relativeVelocity = {0, -v, 0};
  body.getComponent<GlassBreaker>()->OnCollisionEnter(c);
}

bool broke(BridgeRun& run, int row, int lane) {
  run.rt.frame();
  return run.panelObject(row, lane) == nullptr;
}

}  // namespace

TEST(GlassBreaking, ThresholdsIncludeEquality) {
  struct Case {
    bool byVelocity;
    float velocity;
    bool byImpulse;
    float impulse;
    float v;  // relative speed; the rock's mass is 0.5
    bool breaks;
  };
  for (const Case& c :
       {Case{true, 2, false, 2, 2.0f, true}, Case{true, 2, false, 2, 1.99f, false},
        Case{false, 2, true, 2, 4.0f, true}, Case{false, 2, true, 2, 3.98f, false},
        Case{true, 9, true, 2, 5.0f, true},  // the speed test fails, the impulse one holds
        Case{false, 2, false, 2, 100, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "velocity " << c.byVelocity << " " << c.velocity << ", impulse " << c.byImpulse
                 << " " << c.impulse << ", v " << c.v);
    BridgeOptions o;
    o.tables = {"[2]"};
    o.extra = kRock;
    BridgeRun run(o);
    run.open();
    BreakGlass& g = run.panel(0, 0);
    g.BreakByVelocity = c.byVelocity;
    g.BreakVelocity = c.velocity;
    g.BreakByImpulse = c.byImpulse;
    g.BreakImpulse = c.impulse;
    touch(*run.rt.object("Rock"), g.gameObject(), c.v);
    EXPECT_EQ(broke(run, 0, 0), c.breaks);
  }
}

// On every contact with a panel, broken or not, the body goes on at 0.6 of the velocity
// it had before the step.
TEST(GlassBreaking, EveryPanelContactSlowsTheBodyTo0Point6OfItsSpeedBeforeTheStep) {
  for (bool fragile : {false, true}) {
    SCOPED_TRACE(fragile ? "fragile" : "sturdy");
    BridgeOptions o;
    o.tables = {fragile ? "[0]" : "[1]"};
    o.extra = kRock;
    BridgeRun run(o);
    run.open();
    run.start();
    GameObject& rock = *run.rt.object("Rock");
    auto* rb = rock.getComponent<Rigidbody>();
    rb->setVelocity({1, -3, 2});
    const uint64_t steps = run.rt.world().stats().fixedSteps;
    run.until([&] { return run.rt.world().stats().fixedSteps > steps; }, 1);
    const Vec3 before = rock.getComponent<GlassBreaker>()->vel;
    EXPECT_NEAR(before.y, -3, 0.01f);  // recorded at the start of the step
    touch(rock, *run.panelObject(0, 0), 3);
    const Vec3 after = rb->velocity();
    EXPECT_NEAR(after.x, 0.6f * before.x, 1e-4f);
    EXPECT_NEAR(after.y, 0.6f * before.y, 1e-4f);
    EXPECT_NEAR(after.z, 0.6f * before.z, 1e-4f);
    EXPECT_EQ(broke(run, 0, 0), fragile);
  }
}

TEST(GlassBreaking, ABreakLeavesShardsForTheirLifetimeAndTheSoundForItsOwn) {
  struct Case {
    float shardsLifetime;
    bool sound;
  };
  for (const Case& c : {Case{3, true}, Case{0, true}, Case{-1, false}, Case{1.5f, false}}) {
    SCOPED_TRACE(testing::Message() << "shards " << c.shardsLifetime << ", sound " << c.sound);
    BridgeOptions o;
    o.tables = {"[0]"};
    BridgeRun run(o);
    run.open();
    run.start();
    BreakGlass& g = run.panel(0, 0);
    g.ShardsLifetime = c.shardsLifetime;
    g.BreakSound = c.sound;
    g.ShardMass = 0.25f;
    const Vec3 at = g.transform().position();
    g.BreakIt();
    Ref<GameObject> shards = g.BrokenGlassInstance;
    ASSERT_TRUE(shards);
    EXPECT_EQ(shards->transform().position(), at);
    const auto& pieces = shards->transform().children();
    EXPECT_GE(pieces.size(), 10u);
    EXPECT_LE(pieces.size(), 20u);
    for (Transform* p : pieces) {
      EXPECT_EQ(p->gameObject().getComponent<Rigidbody>()->mass(), 0.25f);
      EXPECT_EQ(p->gameObject().getComponent<MeshRenderer>()->material(0), g.ShardMaterial);
    }
    run.rt.frame();
    EXPECT_EQ(run.panelObject(0, 0), nullptr);  // the panel is gone, with its volume
    GameObject* emitter = run.rt.object("BreakSound");
    EXPECT_EQ(emitter != nullptr, c.sound);
    if (emitter) {
      EXPECT_TRUE(emitter->getComponent<AudioSource>()->isPlaying());
    }
    run.rt.seconds(2.1);  // the emitter's lifetime
    EXPECT_EQ(run.rt.object("BreakSound"), nullptr);
    run.rt.seconds(c.shardsLifetime > 0 ? c.shardsLifetime - 2 : 8);
    EXPECT_EQ(static_cast<bool>(shards), c.shardsLifetime <= 0);
  }
}

// Whose flags a break changes goes by the breaking body's tag; the glass breaks and the
// fall sound plays in every case.
TEST(GlassBreaking, ABreakStopsThePlayerOrTheBotAndChangesNoFlagsOfAnotherBody) {
  for (const char* who : {"Player", "Bot0", "Rock"}) {
    SCOPED_TRACE(who);
    BridgeOptions o;
    o.tables = {"[0]"};
    o.bots = 1;
    o.extra = kRock;
    BridgeRun run(o);
    run.open();
    run.start();
    glass::AI_Walking_Jump& bot = run.bot(0);
    ASSERT_TRUE(bot.IS_Run);
    touch(*run.rt.object(who), *run.panelObject(0, 0), 20);
    EXPECT_TRUE(broke(run, 0, 0));
    EXPECT_TRUE(run.rt.get<AudioSource>("FallSound")->isPlaying());
    const std::string w = who;
    EXPECT_EQ(run.player().ISGAME_Running, w != "Player");
    EXPECT_EQ(bot.IS_Win, w == "Bot0");
    EXPECT_EQ(bot.IS_Run, w != "Bot0");
    EXPECT_EQ(run.gm().outcome(), RoundOutcome::None);  // only the death trigger fails
  }
}

TEST(GlassBreaking, OnlyTheSturdyPanelShowsTheHintTwiceFromTheTap) {
  BridgeOptions o;
  o.tables = {"[0]"};  // left fragile, right sturdy
  BridgeRun run(o);
  run.open();
  run.rt.seconds(2);  // frozen: nothing yet
  GameObject* fragileHint = run.panel(0, 0).BlinkGlass.get();
  GameObject* sturdyHint = run.panel(0, 1).BlinkGlass.get();
  EXPECT_FALSE(sturdyHint->activeSelf());
  run.rt.press("StartButton");
  run.rt.frame();
  const double tap = run.now();
  struct Step {
    double at;
    bool on;
  };
  for (const Step s :
       {Step{0.45, false}, Step{0.55, true}, Step{0.75, true}, Step{0.85, false}, Step{1.05, false},
        Step{1.15, true}, Step{4.05, true}, Step{4.15, false}, Step{7, false}}) {
    run.until([&] { return run.now() - tap >= s.at; }, 10);
    EXPECT_EQ(sturdyHint->activeSelf(), s.on) << s.at << " s after the tap";
    EXPECT_FALSE(fragileHint->activeSelf()) << s.at << " s after the tap";
  }
}

TEST(GlassBreaking, ATapBreaksAPanelOnlyWhenItBreaksByClick) {
  for (bool byClick : {false, true}) {
    SCOPED_TRACE(byClick);
    BridgeOptions o;
    o.tables = {"[2]"};
    o.rowExtra = std::string(R"(, "PanelL": {"BreakGlass": {"BreakByClick": )") +
                 (byClick ? "true" : "false") + "}}";
    BridgeRun run(o);
    run.open();
    run.start();
    run.rt.tap("PanelL");
    run.rt.frame();
    EXPECT_EQ(broke(run, 0, 0), byClick);
  }
}

// A real landing: the jumper dropped on the sturdy panel stands on it; on the fragile
// one it breaks through, takes no more commands and falls into the death trigger.
TEST(GlassBreaking, ALandingBreaksOnlyTheFragilePanel) {
  for (int lane : {0, 1}) {
    SCOPED_TRACE(lane ? "on the sturdy panel" : "on the fragile panel");
    BridgeOptions o;
    o.tables = {"[0]"};
    BridgeRun run(o);
    run.open();
    run.start();
    const Vec3 p = run.panelObject(0, lane)->transform().position();
    run.player().transform().setPosition(p + Vec3{0, 1.2f, 0});
    run.rt.seconds(1.5);
    EXPECT_EQ(run.panelObject(0, lane) == nullptr, lane == 0);
    EXPECT_EQ(run.player().ISGAME_Running, lane == 1);
    EXPECT_EQ(run.at().y < -1, lane == 0) << run.at().y;
    run.until([&] { return run.gm().outcome() != RoundOutcome::None; }, 5);
    EXPECT_EQ(run.gm().outcome(), lane == 0 ? RoundOutcome::Lost : RoundOutcome::None);
  }
}

}  // namespace ft::test
