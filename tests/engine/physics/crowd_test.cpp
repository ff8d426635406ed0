// A crowd of runners moved by their transforms (kinematic bodies, each a capsule off
// its origin): the case the broadphase and the bounds of kinematic bodies are tuned
// for. What anything can observe must be what a lone body gets.
#include <cmath>
#include <functional>

#include "physics_fixture.h"

namespace ft::test {
namespace {

constexpr int kCrowd = 60;  // enough for the step's one pass over moved bodies

class CrowdTest : public PhysicsTest {
 protected:
  std::vector<GameObject*> crowd;

  // A runner as the game builds them: the capsule's centre half its height up.
  GameObject& runnerBody(const std::string& name, Vec3 pos) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(pos);
    auto* rb = o.addComponent<Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    auto* c = o.addComponent<CapsuleCollider>();
    c->setCenter({0, 0.9f, 0});
    c->setRadius(0.28f);
    c->setHeight(1.8f);
    return o;
  }
  // Rows of runners well away from the test's own bodies (x from 100 on).
  void addCrowd() {
    for (int i = 0; i < kCrowd; ++i)
      crowd.push_back(
          &runnerBody("Crowd", {100 + static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}));
  }
  // One frame: the crowd walks, then the step.
  void walk(float dz) {
    for (GameObject* o : crowd) o->transform().translate({0, 0, dz});
    step();
  }
};

TEST_F(CrowdTest, TriggerEnterAndExitFallOnTheExactStepInACrowdAndAlone) {
  // The runner walks 0.1 a step through a volume spanning z 5..6.05; its capsule
  // (radius 0.28) overlaps while its centre is within 4.72..6.33: from 4.07 on, it is
  // inside from step 7 (4.77) to step 22 (6.27), each 0.05 clear of the edge.
  for (bool withCrowd : {false, true}) {
    SCOPED_TRACE(withCrowd ? "in a crowd" : "alone");
    crowd.clear();
    if (withCrowd) addCrowd();
    GameObject& zone = box("Zone", {0, 1, 5.525f}, {4, 2, 1.05f}, true);
    std::vector<Event> log;
    record(zone).log = &log;
    GameObject& r = runnerBody("Runner", {0, 0, 4.07f});
    crowd.push_back(&r);
    step();
    const uint64_t start = world.time().frameCount;
    for (int s = 0; s < 30; ++s) walk(0.1f);
    std::vector<std::pair<std::string, uint64_t>> got;
    for (const Event& e : log)
      if (e.other == "Runner") got.emplace_back(e.what, e.frame - start);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(std::string("TriggerEnter"), uint64_t{7}));
    EXPECT_EQ(got[1], std::make_pair(std::string("TriggerExit"), uint64_t{23}));
    for (GameObject* o : crowd) world.destroy(*o);
    world.destroy(zone);
    step();
    crowd.clear();
  }
}

// Runners that stand while the rest of the crowd walks keep their bounds, which the
// broadphase then never hands over again: every way a volume can come to them must
// still pair them, and one that sets off after standing must pair on the exact step.
TEST_F(CrowdTest, StandingRunnersInAWalkingCrowdMeetVolumesThatComeToThem) {
  enum class How { CreatedOver, MovedOnto, RidingOnto, RunnerSetsOff };
  for (How how : {How::CreatedOver, How::MovedOnto, How::RidingOnto, How::RunnerSetsOff}) {
    SCOPED_TRACE(static_cast<int>(how));
    crowd.clear();
    addCrowd();
    // Three standers at x = 0, 1, 2 (z = 0), away from the walkers.
    std::vector<GameObject*> standers;
    for (int i = 0; i < 3; ++i)
      standers.push_back(&runnerBody("Stander", {static_cast<float>(i), 0, 0}));
    // A volume spanning x -0.5..2.5, z -0.5..0.5 once it is over them.
    const Vec3 over{1, 1, 0}, away{1, 1, -20};
    GameObject* zone = nullptr;
    if (how != How::CreatedOver)
      zone = &box("Zone", how == How::RunnerSetsOff ? over : away, {3, 2, 1}, true);
    if (how == How::RidingOnto) {
      auto* rb = zone->addComponent<Rigidbody>();
      rb->setKinematic(true);
      rb->setUseGravity(false);
    }
    if (how == How::RunnerSetsOff) {
      // The standers wait outside the volume first.
      for (GameObject* s : standers) s->transform().translate({0, 0, -2});
    }
    std::vector<Event> log;
    auto enters = [&] {
      int n = 0;
      for (const Event& e : log) n += e.what == "TriggerEnter" && e.other == "Stander";
      return n;
    };
    if (zone) record(*zone).log = &log;
    // Long enough for the standers' proxies to have left every stage of moved ones.
    for (int s = 0; s < 12; ++s) walk(0.05f);
    ASSERT_EQ(enters(), 0);
    switch (how) {
      case How::CreatedOver:
        zone = &box("Zone", over, {3, 2, 1}, true);
        record(*zone).log = &log;
        break;
      case How::MovedOnto:
      case How::RidingOnto:
        zone->transform().setPosition(over);
        break;
      case How::RunnerSetsOff:
        // 0.5 a step from z -2: the capsule (radius 0.28) reaches z -0.5 at the 3rd step.
        for (int s = 1; s <= 3; ++s) {
          for (GameObject* r : standers) r->transform().translate({0, 0, 0.5f});
          walk(0.05f);
          EXPECT_EQ(enters(), s < 3 ? 0 : 3) << "after step " << s;
        }
        break;
    }
    walk(0.05f);
    EXPECT_EQ(enters(), 3);
    // And they leave it again when it goes away.
    zone->transform().setPosition(away);
    walk(0.05f);
    int exits = 0;
    for (const Event& e : log) exits += e.what == "TriggerExit" && e.other == "Stander";
    EXPECT_EQ(exits, 3);
    for (GameObject* o : crowd) world.destroy(*o);
    for (GameObject* o : standers) world.destroy(*o);
    world.destroy(*zone);
    step();
  }
}

// A crowd that stands still for a long while (nobody moved since many steps, so no
// proxy of it is fresh) still meets a volume moved onto it and a body thrown into it.
TEST_F(CrowdTest, AStandingCrowdMeetsWhatComesToIt) {
  box("Ground", {100, -0.5f, 0}, {40, 1, 40});  // under the crowd
  addCrowd();
  GameObject& zone = box("Zone", {101, 1, -20}, {3, 2, 1}, true);  // away at first
  std::vector<Event> log;
  record(zone).log = &log;
  GameObject& crate = dynamicBox("Crate", {98.2f, 0.5f, 0});
  Recorder& cr = record(crate);
  step(30);
  for (const Event& e : log) ASSERT_NE(e.what, "TriggerEnter");
  // The volume over the first row's runners at x 100..102; the crate slides into the
  // runner at x 100.
  zone.transform().setPosition({101, 1, 0});
  crate.getComponent<Rigidbody>()->setVelocity({6, 0, 0});
  step(30);
  int enters = 0;
  for (const Event& e : log) enters += e.what == "TriggerEnter" && e.other == "Crowd";
  EXPECT_EQ(enters, 3);
  bool metRunner = false;
  for (const Event& e : cr.own) metRunner |= e.what == "CollisionEnter" && e.other == "Crowd";
  EXPECT_TRUE(metRunner) << "the crate went through a standing runner";
  EXPECT_LT(crate.transform().position().x, 100 - 0.28f) << "stopped by the capsule";
}

// With a crowd standing, a sync looks only at bodies whose transforms moved: every way
// a transform can move must reach its body (a ray finds it at its new place).
TEST_F(CrowdTest, ABodyInAStandingCrowdFollowsEveryWayItsTransformMoves) {
  enum class How { OwnPose, ParentMoves, GrandparentTurns, Reparented, Scaled };
  for (How how :
       {How::OwnPose, How::ParentMoves, How::GrandparentTurns, How::Reparented, How::Scaled}) {
    SCOPED_TRACE(static_cast<int>(how));
    crowd.clear();
    addCrowd();
    GameObject& top = world.createObject("Top");
    GameObject& holder = world.createObject("Holder");
    holder.transform().setParent(&top.transform());
    GameObject& other = world.createObject("Other");
    other.transform().setPosition({0, 0, 30});
    GameObject& crate = box("Crate", {0, 0.5f, 0}, Vec3::one());
    crate.transform().setParent(&holder.transform());
    auto* rb = crate.addComponent<Rigidbody>();
    rb->setKinematic(true);
    step(10);  // the crowd and the crate stand
    auto hitAt = [&](Vec3 from) {
      auto hit = ps->raycast(Ray{from + Vec3{0, 20, 0}, {0, -1, 0}}, 40);
      return hit && hit->object == &crate;
    };
    ASSERT_TRUE(hitAt({0, 0, 0}));
    Vec3 now{0, 0, 0};
    switch (how) {
      case How::OwnPose:
        crate.transform().setPosition({0, 0.5f, 10});
        now = {0, 0, 10};
        break;
      case How::ParentMoves:
        holder.transform().setPosition({0, 0, 10});
        now = {0, 0, 10};
        break;
      case How::GrandparentTurns:
        // The crate sits at x 2 under a turning grandparent: a half turn takes it to -2.
        crate.transform().setLocalPosition({2, 0.5f, 0});
        step();
        top.transform().setLocalEulerAngles({0, 180, 0});
        now = {-2, 0, 0};
        break;
      case How::Reparented:
        crate.transform().setParent(&other.transform(), false);
        now = {0, 0, 30};
        break;
      case How::Scaled:
        // Three times as wide: a ray 1.2 off its centre meets it now.
        crate.transform().setLocalScale({3, 1, 3});
        now = {1.2f, 0, 0};
        break;
    }
    step();
    EXPECT_TRUE(hitAt(now));
    if (how != How::Scaled) {
      EXPECT_FALSE(hitAt({0, 0, 0})) << "still at its old place";
    }
    for (GameObject* o : crowd) world.destroy(*o);
    world.destroy(top);
    world.destroy(other);
    step();
  }
}

TEST_F(CrowdTest, RunnersInACrowdStillMeetDynamicBodiesControllersAndRays) {
  ground();
  addCrowd();
  GameObject& pusher = runnerBody("Pusher", {0, 0, 0});
  crowd.push_back(&pusher);
  GameObject& crate = dynamicBox("Crate", {0, 0.5f, 1.5f});
  Recorder& cr = record(crate);
  GameObject& still = runnerBody("Still", {5, 0, 0});
  GameObject& ccObj = world.createObject("Player");
  ccObj.transform().setPosition({3, 0.01f, 0});
  auto* cc = ccObj.addComponent<CharacterController>();
  cc->radius = 0.3f;
  cc->height = 1.8f;
  cc->center = {0, 0.9f, 0};
  step();
  // The crowd and the pusher walk into the crate; the player walks into a still runner.
  for (int s = 0; s < 40; ++s) {
    cc->move({0.1f, -0.1f, 0});
    walk(0.05f);
  }
  const Event* hit = nullptr;
  for (const Event& e : cr.own)
    if (e.what == "CollisionEnter" && e.other == "Pusher" && !hit) hit = &e;
  ASSERT_NE(hit, nullptr) << "the crate never heard the runner";
  EXPECT_GT(std::abs(hit->relVel.z), 1.0f);  // the runner's 2.5 m/s walk
  EXPECT_GT(crate.transform().position().z, 1.6f) << "pushed along";
  // Blocked by the capsule: the two radii (and the skin) apart.
  EXPECT_NEAR(ccObj.transform().position().x, 5 - 0.28f - 0.3f, 0.03f);
  // A ray down onto a runner meets the top of its capsule, and says which collider.
  auto ray = Physics::raycast(Ray{{5, 10, 0}, {0, -1, 0}}, 20);
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->object, &still);
  EXPECT_EQ(ray->collider, still.getComponent<CapsuleCollider>());
  EXPECT_NEAR(ray->point.y, 1.8f, 1e-3f);
  // The body's position is its object's, not the capsule's centre.
  Vec3 p = pusher.getComponent<Rigidbody>()->position();
  EXPECT_NEAR(p.y, 0, 1e-5f);
  EXPECT_NEAR(p.z, pusher.transform().position().z, 1e-5f);
}

TEST_F(CrowdTest, AKinematicSwitchInTheCrowdGivesTheBodyItsNewPairs) {
  // A runner made dynamic meets the ground it could not meet as a kinematic body, and
  // made kinematic again it no longer does.
  ground();
  addCrowd();
  GameObject& r = runnerBody("Runner", {0, 0.5f, 0});
  Recorder& rr = record(r);
  step();
  for (int s = 0; s < 5; ++s) walk(0.05f);
  EXPECT_EQ(rr.count("CollisionEnter"), 0) << "kinematic against static: no contact";
  auto* rb = r.getComponent<Rigidbody>();
  rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                     RigidbodyConstraints::FreezeRotationZ);
  rb->setKinematic(false);
  rb->setUseGravity(true);
  for (int s = 0; s < 50; ++s) walk(0.05f);
  EXPECT_GE(rr.count("CollisionEnter"), 1);
  EXPECT_NEAR(r.transform().position().y, 0, 0.05f) << "resting on the ground";
  rb->setKinematic(true);
  step(2);
  EXPECT_EQ(rr.count("CollisionExit"), rr.count("CollisionEnter"));
}

// A runner standing off a round volume's side, its bounds over the volume's and its
// centre outside, gets the exact test's answer; the answer is kept while neither side
// moves, so the first step after either moves (or the runner's shape changes) must be
// told anew.
TEST_F(CrowdTest, ARunnerRestingByAVolumesEdgeIsToldOnTheStepEitherSideMoves) {
  // The volume: a ball of radius 1 at the capsules' mid-height. A capsule (radius 0.28)
  // whose axis is d from its centre touches it for d up to 1.28; standing on the
  // diagonal, their bounds overlap up to d = 1.81.
  const Vec3 diag = Vec3{1, 0, 1}.normalized();
  const Vec3 far = diag * 1.5f, near = diag * 1.1f;
  struct Case {
    const char* name;
    Vec3 start;
    std::function<void(GameObject& runner, GameObject& zone)> change;
    const char* expect;  // the event on the step after the change, or "" for none
  };
  const Case cases[] = {
      {"both rest", far, [](GameObject&, GameObject&) {}, ""},
      {"runner steps in", far, [&](GameObject& r, GameObject&) { r.transform().setPosition(near); },
       "TriggerEnter"},
      {"runner steps out", near,
       [&](GameObject& r, GameObject&) { r.transform().setPosition(far); }, "TriggerExit"},
      {"volume comes to it", far,
       [&](GameObject&, GameObject& z) { z.transform().translate(diag * 0.4f); }, "TriggerEnter"},
      {"runner grows", far,
       [](GameObject& r, GameObject&) { r.getComponent<CapsuleCollider>()->setRadius(0.6f); },
       "TriggerEnter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = world.createObject("Zone");
    zone.transform().setPosition({0, 0.9f, 0});
    auto* ball = zone.addComponent<SphereCollider>();
    ball->setRadius(1);
    ball->setTrigger(true);
    std::vector<Event> log;
    record(zone).log = &log;
    GameObject& r = runnerBody("Runner", c.start);
    step(10);  // resting: the same answer each step
    const size_t before = log.size();
    const size_t expected = before + (*c.expect ? 1 : 0);
    c.change(r, zone);
    step();
    ASSERT_EQ(log.size(), expected);
    if (*c.expect) {
      EXPECT_EQ(log.back().what, c.expect);
    }
    step(5);  // and nothing more while both rest again
    EXPECT_EQ(log.size(), expected);
    world.destroy(r);
    world.destroy(zone);
    step();
  }
}

}  // namespace
}  // namespace ft::test
