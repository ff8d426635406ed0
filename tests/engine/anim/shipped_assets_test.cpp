// The shipped clips and controllers: they load without errors, name what the game
// plays, bind to a figure built as docs/animation-format.md describes, and pose it
// believably (feet on or above the ground, the dead lying down).
#include "anim_fixture.h"

namespace ft::test {
namespace {

// Fixture for the shipped assets: it keeps the world, the log capture and the frame helpers of
// AnimWorld, but swaps the test data for the real clips and controllers. Tests build a bare figure
// of named parts, let a clip or controller pose it, then measure where the parts ended up in world
// space.
class ShippedAnim : public AnimWorld {
 protected:
  // The base constructor has already pointed the root at the test data, so this call has to come
  // after it to take effect.
  ShippedAnim() { setAssetsRoot(FT_SOURCE_ASSETS); }

  // The documented humanoid: part, parent, pivot (local position).
  GameObject& buildFigure(const std::string& name = "Figure") {
    GameObject& root = world.createObject(name);
    // Returns the new part's transform so that it can serve as the parent of the next one; pivots
    // are relative to that parent.
    auto add = [&](const char* n, Transform& parent, Vec3 pivot) -> Transform& {
      GameObject& o = world.createObject(n, &parent);
      o.transform().setLocalPosition(pivot);
      return o.transform();
    };
    // The heights are chosen so that the unposed figure stands on y = 0: hips at 0.95, leg pivots
    // 0.05 lower at 0.9, and legs 0.9 long.
    Transform& hips = add("Hips", root.transform(), {0, 0.95f, 0});
    Transform& torso = add("Torso", hips, {0, 0.1f, 0});
    add("Head", torso, {0, 0.52f, 0});
    add("ArmL", torso, {-0.24f, 0.46f, 0});
    add("ArmR", torso, {0.24f, 0.46f, 0});
    add("LegL", hips, {-0.1f, -0.05f, 0});
    add("LegR", hips, {0.1f, -0.05f, 0});
    return root;
  }
  // World height of the lower foot. The figure's root stays at the origin, so 0 is ground level
  // and a negative result means a foot has sunk into it.
  float footHeight(GameObject& fig) {
    auto foot = [&](const char* leg) {
      return part(fig, leg).transformPoint({0, -0.9f, 0}).y;  // the bottom of a 0.9 leg
    };
    return std::min(foot("Hips/LegL"), foot("Hips/LegR"));
  }
};

struct Named {
  const char* name;
  WrapMode wrap;
};
const Named kFigureClips[] = {
    {"Armature|run_empty_5", WrapMode::Loop},   {"Armature|idle_empty_6", WrapMode::Loop},
    {"Armature|win_6", WrapMode::Loop},         {"Armature|puddle_fall", WrapMode::Once},
    {"Armature|jump", WrapMode::Once},          {"Armature|dance", WrapMode::Loop},
    {"Armature|pull", WrapMode::Loop},          {"Armature|fall_gap", WrapMode::Once},
    {"Armature|in_air", WrapMode::Loop},        {"Armature|fall_bridge_1", WrapMode::Loop},
    {"Armature|fall_bridge_2", WrapMode::Loop}, {"Armature|push_fall", WrapMode::Once},
};

TEST_F(ShippedAnim, EveryFileLoadsAndTheNamedClipsExist) {
  AnimAssets& a = AnimAssets::shared();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(a.clips().loadErrors().empty()) << a.clips().loadErrors().front();
  EXPECT_TRUE(a.controllers().loadErrors().empty()) << a.controllers().loadErrors().front();
  for (const Named& n : kFigureClips) {
    auto c = a.clips().find(n.name);
    ASSERT_TRUE(c) << n.name;
    EXPECT_EQ(c->wrap, n.wrap) << n.name;
  }
  // Accepts 0.5 to 0.7 s, which also keeps this fall shorter than the one second that
  // DeathFallsEndLyingOnTheGround waits.
  EXPECT_NEAR(a.clips().get("Armature|puddle_fall")->length, 0.6f, 0.1f);
  ASSERT_TRUE(a.clips().find("Blade|swipe"));
}

TEST_F(ShippedAnim, FigureClipsBindToEveryDocumentedPartAndLeaveTheRootToTheGame) {
  GameObject& fig = buildFigure();
  for (const Named& n : kFigureClips) {
    auto c = AnimAssets::shared().clips().get(n.name);
    // A set, because one part may have several tracks, say for position and rotation. Seven
    // distinct paths, each found in the figure and none of them the root, means every part is
    // keyed.
    std::set<std::string> paths;
    for (const Track& t : c->tracks) {
      EXPECT_NE(t.path, "") << n.name << ": the root is moved by game code";
      EXPECT_NE(fig.transform().find(t.path), nullptr) << n.name << ": " << t.path;
      paths.insert(t.path);
    }
    EXPECT_EQ(paths.size(), 7u) << n.name << " must key all seven parts";
  }
  GameObject& pivot = world.createObject("BladePivot");
  world.createObject("Blade", &pivot.transform());
  for (const Track& t : AnimAssets::shared().clips().get("Blade|swipe")->tracks)
    EXPECT_NE(pivot.transform().find(t.path), nullptr) << t.path;
}

TEST_F(ShippedAnim, StandingAndMovingClipsKeepTheFeetOutOfTheGround) {
  const char* clips[] = {"Armature|idle_empty_6", "Armature|run_empty_5", "Armature|win_6",
                         "Armature|dance",        "Armature|pull",        "Armature|jump"};
  for (const char* name : clips) {
    GameObject& fig = buildFigure(name);
    auto* a = fig.addComponent<Animation>();
    a->clips = {name};
    a->play(name);
    float len = AnimAssets::shared().clips().get(name)->length;
    // Starts far above any real height so that the first reading replaces it.
    float lowest = 1e9f;
    for (int i = 0; i < 24; ++i) {
      // The 24 equal steps add up to one clip length, so short and long clips are both checked
      // from start to end.
      world.step(len / 24);
      lowest = std::min(lowest, footHeight(fig));
    }
    EXPECT_GT(lowest, -0.03f) << name;
    // Tests the minimum over the whole run, so a clip such as the jump may leave the ground as
    // long as a foot comes near it at some moment.
    EXPECT_LT(lowest, 0.08f) << name << ": some foot should touch the ground";
    world.destroy(fig);
  }
}

TEST_F(ShippedAnim, DeathFallsEndLyingOnTheGround) {
  for (const char* name : {"Armature|puddle_fall", "Armature|push_fall"}) {
    GameObject& fig = buildFigure(name);
    auto* a = fig.addComponent<Animation>();
    a->clips = {name};
    a->play(name);
    seconds(1.0f);
    EXPECT_FALSE(a->isPlaying()) << name;
    // A point 0.15 above the head's pivot. Unposed it would be at 0.95 + 0.1 + 0.52 + 0.15 = 1.72,
    // so a value under 0.3 means the figure is really down.
    float head = part(fig, "Hips/Torso/Head").transformPoint({0, 0.15f, 0}).y;
    float hips = part(fig, "Hips").position().y;
    EXPECT_LT(head, 0.3f) << name;
    EXPECT_GT(head, 0.0f) << name;
    EXPECT_LT(hips, 0.3f) << name;
    world.destroy(fig);
  }
}

TEST_F(ShippedAnim, RunnerControllerWalksDiesOnceAndCelebrates) {
  GameObject& fig = buildFigure("Runner");
  auto* sm = fig.addComponent<Animator>();
  sm->controller = "Runner";
  for (const char* p : {"isWalking", "isDying", "isJumping", "inAir", "IsGrounded"})
    EXPECT_TRUE(sm->hasParameter(p)) << p;
  for (const char* s : {"Idle", "Run", "Die", "Jump", "InAir", "Dance", "Win"}) {
    const LayerDef& l = sm->controllerData()->layers[0];
    EXPECT_GE(l.stateIndex(s), 0) << s;
  }
  EXPECT_TRUE(sm->isInState("Idle"));
  sm->setBool("isWalking", true);
  frames(2);
  EXPECT_TRUE(sm->isInState("Run"));
  sm->setBool("isWalking", false);
  frames(2);
  EXPECT_TRUE(sm->isInState("Idle"));
  // Walking stays true from here on, so Die is entered from Run and must hold although both
  // parameters remain set.
  sm->setBool("isWalking", true);
  frames(2);
  sm->setBool("isDying", true);
  frames(1);
  ASSERT_TRUE(sm->isInState("Die"));
  seconds(1.0f);
  EXPECT_TRUE(sm->isInState("Die"));
  // Entering Die again would start its time over; a value above 1 shows it was entered once and
  // played through.
  EXPECT_GT(sm->normalizedTime(), 1.0f);
  EXPECT_LT(part(fig, "Hips").position().y, 0.3f);

  GameObject& winner = buildFigure("Winner");
  auto* w = winner.addComponent<Animator>();
  w->controller = "Runner";
  // A bool in this controller, never cleared here, so the figure must get from Jump to Win while
  // it is still true.
  w->setBool("isJumping", true);  // set at the finish line
  frames(1);
  EXPECT_TRUE(w->isInState("Jump"));
  seconds(1.0f);
  EXPECT_TRUE(w->isInState("Win"));
  // Problems such as an unknown parameter or a missing controller are logged under this word, so
  // zero lines covers both figures.
  EXPECT_EQ(countLines("Animator"), 0u);
}

TEST_F(ShippedAnim, JumperControllerJumpsOnItsTriggerAndDancesOnce) {
  GameObject& fig = buildFigure("Jumper");
  auto* sm = fig.addComponent<Animator>();
  sm->controller = "Jumper";
  for (const char* p : {"inAir", "IsGrounded", "isRunning", "Idle2", "Finish", "isJumping"})
    EXPECT_TRUE(sm->hasParameter(p)) << p;
  sm->setBool("Idle2", true);
  // A trigger in this controller, unlike the bool of the same name in Runner: the jump uses it up,
  // so it needs no clearing before the landing.
  sm->setTrigger("isJumping");
  frames(1);
  EXPECT_TRUE(sm->isInState("Jump"));
  sm->setBool("inAir", true);
  sm->setBool("IsGrounded", false);
  seconds(0.6f);
  EXPECT_TRUE(sm->isInState("InAir"));
  sm->setBool("inAir", false);
  sm->setBool("IsGrounded", true);
  frames(1);
  EXPECT_TRUE(sm->isInState("Idle"));

  sm->setBool("Finish", true);
  frames(1);
  ASSERT_TRUE(sm->isInState("Dance"));
  // Nothing should use this trigger during the dance, so it stays set and keeps testing the state
  // through the checks below.
  sm->setTrigger("isJumping");  // a tap while dancing does not cut the dance short
  float len = AnimAssets::shared().clips().get("Armature|dance")->length;
  // Stops about 0.1 s short of the end; the next 0.2 s then crosses it. Finish is still true, so
  // passing 1 also shows that Dance was not restarted.
  seconds(len - 0.1f);
  EXPECT_LT(sm->normalizedTime(), 1.0f);
  seconds(0.2f);
  EXPECT_TRUE(sm->isInState("Dance"));
  EXPECT_GT(sm->normalizedTime(), 1.0f);
  EXPECT_EQ(countLines("Animator"), 0u);
}

}  // namespace
}  // namespace ft::test
