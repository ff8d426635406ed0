// What the player is shown around the rules, on the doll fixture: the death and win
// staging of the camera, the flash, the blood pool and the labels; the laser's aim; the
// song bar; how bodies lie; the rain's streaks and overcast sky.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "doll_fixture.h"
#include "redlight/laser_aim.h"
#include "redlight/outcome_stage.h"
#include "redlight/overcast.h"
#include "redlight/rain_streaks.h"
#include "ui/rect.h"
#include "view/camera.h"
#include "view/light.h"

namespace ft::test {

namespace {

// Checks the visible staging around a round by reading transforms, colours and active flags at set
// moments after a shot, a win or a light change. Most tests add this scene fragment through
// staged(), which also places the player; the fall and weather tests set up their own scenes. The
// fragment opens with a comma because it continues an existing list of scene objects. Its objects
// refer to each other by id, while the tests find them by name, so both must stay in step. After
// changing state, a test runs at least a frame before reading what the staging components made of
// it.
constexpr const char* kStage = R"(,
    {"id": "stage", "name": "Stage", "parent": "player", "position": [0, 3, -5],
     "components": [{"type": "Outcome_Stage", "Player": {"ref": "player"},
       "Death_Position": [0, 9, -8], "Death_Angles": [40, 0, 0], "Win_Position": [0, 2, -7], "Win_Angles": [-3, 0, 0],
       "Ease": 4, "Flash": {"ref": "flash"}, "Blood_Pool": {"ref": "pool"}, "Show_On_Win": [{"ref": "confetti"}],
       "Step_Aside": [{"ref": "label"}], "Step_Offset": [400, 0]}]},
    {"id": "pool", "name": "Pool", "parent": "model", "position": [0, 0.01, -1], "scale": [2, 0.02, 2]},
    {"id": "confetti", "name": "Confetti", "parent": "player", "active": false},
    {"id": "flash", "name": "Flash", "parent": "canvas", "active": false,
     "components": [{"type": "UIRect"}, {"type": "Image", "color": "#ff000000"}]},
    {"id": "label", "name": "Label", "parent": "canvas", "components": [{"type": "UIRect", "offset": [10, 20]}]},
    {"id": "aim", "name": "Aim", "position": [0, 5, 30],
     "components": [{"type": "Laser_Aim", "Player": {"ref": "player"}, "Eyes": [{"ref": "eye"}], "Beams": [{"ref": "beam"}]}]},
    {"id": "eye", "name": "Eye", "position": [0.3, 5, 30]},
    {"id": "beam", "name": "Beam", "parent": "aim"},
    {"id": "bar", "name": "Bar", "parent": "canvas",
     "components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Song_Bar", "Bar": {"ref": "bar"}}]})";

// The 30 s clock is far longer than the phases used with it, so no time-out disturbs the staging
// being measured.
DollOptions staged(Vec3 player, std::string walk = "[2]", std::string stop = "[3]") {
  DollOptions o = opts(std::move(walk), std::move(stop), "[30, 30, 30, 30]");
  o.player = player;
  o.extra = kStage;
  return o;
}

// The stage hangs under the player, so its local position is the camera's offset from the runner,
// and that is what the tests compare.
Transform& stageT(DollRun& run) {
  return run.rt.object("Stage")->transform();
}

}  // namespace

TEST(OutcomeStage, AShotPullsTheCameraBackAndUpFlashesThenPoolsBloodAndMovesTheLabels) {
  DollRun run(staged({0, 0, 3}));
  run.openDoll(0);
  run.startRound();
  const Vec3 follow = stageT(run).localPosition();
  EXPECT_FALSE(run.active("Pool")) << "no pool before a death";
  // A stick value of 0.01 counts as holding it but hardly moves the runner, who is still in the
  // field when the 2 s walk phase ends.
  run.rt.hold({0, 0.01f});
  ASSERT_TRUE(run.until([&] { return run.player().isDying; }, 3));
  // The checks follow one timeline from the shot: no flash at 0.1 s, flash but no pool at 0.4 s,
  // pool at 0.8 s, and everything settled at 2.8 s.
  run.rt.seconds(0.1);
  EXPECT_FALSE(run.active("Flash")) << "the flash waits for the shot";
  run.rt.seconds(0.3);
  ASSERT_TRUE(run.active("Flash"));
  EXPECT_GT(run.rt.get<Image>("Flash")->color.a, 0.3f);
  EXPECT_FALSE(run.active("Pool")) << "the pool waits for the fall";
  run.rt.seconds(0.4);
  ASSERT_TRUE(run.active("Pool"));
  // The width is sampled while the pool is still growing. It must end at the scale of 2 authored
  // in the scene.
  const float early = run.rt.object("Pool")->transform().localScale().x;
  run.rt.seconds(2.0);
  EXPECT_FALSE(run.active("Flash")) << "the flash has faded";
  EXPECT_GT(run.rt.object("Pool")->transform().localScale().x, early) << "the pool spreads";
  EXPECT_NEAR(run.rt.object("Pool")->transform().localScale().x, 2, 0.05);
  const Vec3 p = stageT(run).localPosition();
  // The camera eases toward Death_Position and Death_Angles, so these checks allow a margin around
  // the authored values.
  EXPECT_NEAR(p.y, 9, 0.3);
  EXPECT_NEAR(p.z, -8, 0.3);
  EXPECT_GT(p.y, follow.y);
  EXPECT_NEAR(stageT(run).localEulerAngles().x, 40, 1.5);
  // The label's own offset of 10 plus the Step_Offset of 400 gives 410.
  EXPECT_NEAR(run.rt.get<UIRect>("Label")->offset.x, 410, 0.5);
  EXPECT_FALSE(run.active("Confetti"));
}

TEST(OutcomeStage, TheWinFramesTheRunnerAndStartsTheCelebration) {
  // A 10 s walk phase keeps the light green, so the runner crosses from z 19 without being shot.
  DollRun run(staged({0, 0, 19}, "[10]", "[1]"));
  run.openDoll(0);
  run.startRound();
  run.rt.hold({0, 1});
  ASSERT_TRUE(run.until([&] { return run.player().is_Win; }, 2));
  run.rt.frame();
  EXPECT_TRUE(run.active("Confetti"));
  run.rt.seconds(2.0);
  const Vec3 p = stageT(run).localPosition();
  EXPECT_NEAR(p.y, 2, 0.2);
  EXPECT_NEAR(p.z, -7, 0.2);
  // The effects of a death must stay off after a win, just as the confetti stays off after a shot.
  EXPECT_FALSE(run.active("Pool"));
  EXPECT_FALSE(run.active("Flash"));
}

// The beam runs from the eye to the target's chest: the player once shot, else the shot
// bot nearest the player, else the player.
TEST(LaserAim, TheBeamEndsOnThePlayerOnceShotOrOnTheShotBotNearestHim) {
  DollOptions o = staged({0, 0, 3});
  // Seen from the player at z 3, the first bot is about 4.5 units away and the second about 10.3,
  // so the first is the expected target once both are shot.
  o.spawns = {{4, 0, 5}, {-9, 0, 8}};
  DollRun run(o, 3);
  GameManager& gm = run.openDoll(0);
  run.startRound();
  auto* aim = run.rt.get<Laser_Aim>("Aim");
  Transform& beam = run.rt.object("Beam")->transform();
  // The beam is centred between its ends and its z scale is its length, so its far end lies half
  // that length along its forward direction.
  auto endOfBeam = [&] { return beam.position() + beam.forward() * (beam.localScale().z * 0.5f); };
  const Vec3 chest{0, 1.2f, 0};

  run.rt.frame();
  EXPECT_LT(distance(aim->target(), run.playerT().position() + chest), 1e-3f)
      << "nobody shot: the doll watches the player";

  std::vector<Ref<GameObject>> bots = gm.bots();
  ASSERT_EQ(bots.size(), 2u);
  for (auto& b : bots) {
    auto* ai = b->getComponent<BotAI>();
    // Setting the flags is not enough for the setup: noteDying also reports each bot to the
    // manager. The bots are marked by hand so that both are dying while the player is still alive.
    ai->isDying = true;  // as the death rule leaves a bot shot in the field
    ai->isInDeathZone = true;
    gm.noteDying(*ai);
  }
  run.rt.frame();
  EXPECT_LT(distance(aim->target(), bots[0]->transform().position() + chest), 1e-3f)
      << "the shot bot nearer the player";
  EXPECT_LT(distance(endOfBeam(), aim->target()), 1e-2f);

  run.rt.hold({0, 0.01f});
  // Both bots are still marked as dying, so this shows that a shot player takes precedence over
  // them.
  ASSERT_TRUE(run.until([&] { return run.player().isDying; }, 3));
  run.rt.frame();
  const Vec3 at = run.playerT().position() + chest;
  EXPECT_LT(distance(aim->target(), at), 1e-3f) << "the player once shot";
  EXPECT_LT(distance(endOfBeam(), at), 1e-2f);
  // The beam must also start at the eye: its length has to equal the distance from the eye to the
  // chest, not merely end in the right place.
  EXPECT_NEAR(beam.localScale().z, distance(run.rt.object("Eye")->transform().position(), at),
              1e-2f);
}

TEST(SongBar, RunsDownWithTheWalkPhaseAndIsEmptyOnRed) {
  // The player waits behind the start line, so the red phase passes without a death and the next
  // walk phase can be checked.
  DollRun run(staged({0, 0, -2}, "[4]", "[2]"));
  run.openDoll(0);
  Image* bar = run.rt.get<Image>("Bar");
  run.rt.frame();
  EXPECT_EQ(bar->fillAmount(), 0) << "empty before the start";
  run.startRound();
  run.rt.frame();
  EXPECT_GT(bar->fillAmount(), 0.95f);
  run.rt.seconds(2.0);
  // The fill is the share of the 4 s walk phase that remains: half after 2 s, and 0.5 / 4 = 0.125
  // after 3.5 s.
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
  const Color half = bar->color;
  run.rt.seconds(1.5);
  EXPECT_NEAR(bar->fillAmount(), 0.125f, 0.03f);
  EXPECT_GT(bar->color.r, half.r) << "turns toward the warning colour";
  ASSERT_TRUE(run.untilRed());
  // The bar gets one frame to follow the light before it is read.
  run.rt.frame();
  EXPECT_EQ(bar->fillAmount(), 0);
  ASSERT_TRUE(run.untilGreen());
  run.rt.frame();
  EXPECT_GT(bar->fillAmount(), 0.95f) << "full again with the next song";
}

// Bodies shot in different places do not all lie the same way.
TEST(FallPose, BodiesLieInSeveralHeadings) {
  DollOptions o = opts("[1]", "[3]", "[30]", false);
  // Twelve bots stand 2 units apart from x -11 to 11, which gives the fall different places to
  // work from.
  for (int i = 0; i < 12; ++i) o.spawns.push_back({-11.0f + 2 * static_cast<float>(i), 0, 2});
  DollRun run(o, 5);
  GameManager& gm = run.openDoll(0);
  run.startRound();
  // Calling the death directly drops all the bots together, without waiting for the light or
  // needing a blade.
  for (const Ref<GameObject>& b : gm.bots()) b->getComponent<BotAI>()->Cutter_Death();
  run.rt.seconds(1.0);
  std::set<int> headings;
  for (const Ref<GameObject>& b : gm.bots()) {
    auto* ai = b->getComponent<BotAI>();
    // The same clip on every body means that the variety must come from the heading of the model,
    // not from different animations.
    EXPECT_EQ(ai->Anim_Obj->currentClip(), "Armature|puddle_fall");
    // Headings are counted in whole degrees, and the remainder folds a full turn onto zero: 359.7
    // and 0.2 both count as 0.
    headings.insert(static_cast<int>(std::lround(ai->Anim_Obj->transform().eulerAngles().y)) % 360);
  }
  EXPECT_GE(headings.size(), 3u);
}

TEST(Weather, RainStreaksFallAndWrapInsideTheirBoxAndTheOvercastSkyComesAndGoes) {
  DollOptions o = opts("[10]", "[1]", "[30, 30]");
  o.extra = R"(,
    {"id": "sun", "name": "Sun", "components": [{"type": "Light", "intensity": 0.9}]},
    {"id": "wet", "name": "Wet", "active": false, "position": [0, 8, 10],
     "components": [{"type": "Overcast", "Camera": {"ref": "cam"}, "Sun": {"ref": "sun"},
                     "Fog_Density": 0.02, "Light_Intensity": 0.3}]},
    {"id": "streaks", "name": "Streaks", "parent": "wet",
     "components": [{"type": "Rain_Streaks", "Streak": {"ref": "streak"}, "Count": 40, "Area": [10, 6, 10], "Fall_Speed": 12}]},
    {"id": "streak", "name": "Streak", "parent": "streaks", "active": false, "scale": [0.02, 0.5, 0.02]})";
  DollRun run(o);
  run.openDoll(0);
  auto* cam = run.rt.get<Camera>("Main Camera");
  auto* sun = run.rt.get<Light>("Sun");
  // The weather object starts inactive, so this is the clear sky that must come back at the end.
  const Color sky = cam->background;
  run.rt.object("Wet")->SetActive(true);
  run.rt.frame();
  auto* rain = run.rt.get<Rain_Streaks>("Streaks");
  EXPECT_EQ(rain->streakCount(), 40u);
  EXPECT_FLOAT_EQ(cam->fogDensity, 0.02f);
  EXPECT_FLOAT_EQ(sun->intensity, 0.3f);
  Transform& streaks = run.rt.object("Streaks")->transform();
  Transform* first = streaks.child(1);  // child 0 is the template
  const float y0 = first->localPosition().y;
  run.rt.frame();
  EXPECT_LT(first->localPosition().y, y0) << "falling";
  // At speed 12 a streak falls 36 units in 3 s, six times the height of the box, so staying inside
  // it requires wrapping.
  run.rt.seconds(3);
  for (Transform* c : streaks.children()) {
    // An area height of 6 centred on the parent gives a range from -3 to 3, with a little slack
    // for rounding. The loop includes the inactive template.
    EXPECT_GE(c->localPosition().y, -3.01f);
    EXPECT_LE(c->localPosition().y, 3.01f);
  }
  // No frame runs between this call and the checks, so the sky, fog and sun must be restored
  // during the deactivation itself.
  run.rt.object("Wet")->SetActive(false);
  EXPECT_EQ(cam->background, sky);
  EXPECT_FLOAT_EQ(cam->fogDensity, 0);
  EXPECT_FLOAT_EQ(sun->intensity, 0.9f);
}

}  // namespace ft::test
