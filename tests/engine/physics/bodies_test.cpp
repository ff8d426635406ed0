// Rigid bodies: resting, forces, the kinematic switch, parents, determinism.
#include <cstring>

#include "physics_fixture.h"

namespace ft::test {
namespace {

// Drives rigid bodies through fixed steps and compares their poses and velocities with values
// worked out by hand. Most tests use the shared PhysicsTest world: they place bodies, step it,
// then read transforms, velocities or a raycast. Changes made through a transform or a Rigidbody
// are followed by a step before the simulated result is read. The determinism test builds worlds
// of its own and compares two complete runs bit by bit.
struct RestCase {
  const char* name;
  void (*make)(GameObject&);
  float restY;  // centre height when resting on the ground (top at y = 0)
};

// The resting height is half the height of the shape: 0.5 for a unit box, 0.01 for one of 0.02,
// and 1 for a unit box scaled by 2.
const RestCase kRest[] = {
    {"box", [](GameObject& o) { o.addComponent<BoxCollider>(); }, 0.5f},
    {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>(); }, 0.5f},
    {"capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>(); }, 1.0f},
    {"hull of a named box", [](GameObject& o) { o.addComponent<MeshCollider>()->setShape("box"); },
     0.5f},
    {"hull of points",
     [](GameObject& o) {
       std::vector<Vec3> pts;
       // The low three bits of i pick the sign on each axis, giving the eight corners of a unit
       // cube: i = 5 is binary 101, so (0.5, -0.5, 0.5).
       for (int i = 0; i < 8; ++i)
         pts.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
       o.addComponent<MeshCollider>()->setPoints(pts);
     },
     0.5f},
    {"tiny box (margin larger than the box)",
     [](GameObject& o) {
       o.addComponent<BoxCollider>()->setSize({0.02f, 0.02f, 0.02f});
     },
     0.01f},
    {"scaled box",
     [](GameObject& o) {
       o.transform().setLocalScale({2, 2, 2});
       o.addComponent<BoxCollider>();
     },
     1.0f},
};

TEST_F(PhysicsTest, BodiesFallAndComeToRestOnTheGround) {
  ground();
  for (size_t i = 0; i < std::size(kRest); ++i) {
    GameObject& o = world.createObject(kRest[i].name);
    // Places the shapes 3 apart, from x = -9 to 9, so they all fall in one run without touching
    // each other.
    o.transform().setPosition({3.0f * static_cast<float>(i) - 9, 2, 0});
    kRest[i].make(o);
    o.addComponent<Rigidbody>();
  }
  seconds(4);
  for (size_t i = 0; i < std::size(kRest); ++i) {
    GameObject* o = world.find(kRest[i].name);
    SCOPED_TRACE(kRest[i].name);
    EXPECT_NEAR(o->transform().position().y, kRest[i].restY, 0.01f);
    // Height alone could match in passing; the speed shows that the body has really settled.
    EXPECT_NEAR(o->getComponent<Rigidbody>()->velocity().length(), 0, 0.05f);
  }
}

// The contact pools are small (a scene has a few dozen solid pairs): a pile with more
// contacts than they hold takes the rest from the heap and still stands.
TEST_F(PhysicsTest, MoreContactsThanThePoolsHoldStillCollide) {
  ground();
  const int side = 20;  // 400 boxes on the ground: 400 manifolds, the pools hold 256
  // A grid of 20 by 20 with centres from -9.5 to 9.5. Boxes 0.98 wide leave gaps of 0.02, so
  // neighbours do not touch and each box has its own contact with the ground.
  for (int i = 0; i < side * side; ++i)
    dynamicBox("B" + std::to_string(i),
               {1.0f * static_cast<float>(i % side) - 9.5f, 0.6f,
                1.0f * static_cast<float>(i / side) - 9.5f},
               {0.98f, 1, 0.98f});
  // Stands above the box at column 10, row 10, and must end at 1.5: one box height plus half of
  // its own.
  GameObject& top = dynamicBox("Top", {0.5f, 2.5f, 0.5f});
  seconds(3);
  // Steps of 37 sample eleven boxes, and since 37 and 20 share no factor, the samples fall in
  // different columns.
  for (int i = 0; i < side * side; i += 37) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(world.find("B" + std::to_string(i))->transform().position().y, 0.5f, 0.02f);
  }
  EXPECT_NEAR(top.transform().position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsTest, CollidersOnChildrenFormOneBody) {
  ground();
  GameObject& root = world.createObject("Cart");
  root.transform().setPosition({0, 3, 0});
  // Only the root has a Rigidbody; the wheels bring colliders alone and must join it.
  root.addComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    GameObject& wheel = world.createObject("Wheel", &root.transform());
    wheel.transform().setLocalPosition({x, -0.5f, 0});
    wheel.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  }
  seconds(3);
  // The root rests with its wheels (centres 0.5 below it, half height 0.25) on the ground.
  EXPECT_NEAR(root.transform().position().y, 0.75f, 0.01f);
  EXPECT_LT(angleBetween(root.transform().rotation(), Quat::identity()), 0.5f) << "level";
  EXPECT_EQ(ps->bodyCount(), 2u);  // ground + one compound
}

struct ForceCase {
  ForceMode mode;
  Vec3 amount;
  Vec3 expectedDv;  // mass 2, one 0.02 s step
};

TEST_F(PhysicsTest, ForcesAreAppliedOverTheNextStepOnly) {
  // With mass 2 and a step of 0.02 s, a force of 4 gives 4 · 0.02 / 2 = 0.04 and an impulse of 4
  // gives 2. The other two modes ignore mass: an acceleration of 5 gives 0.1.
  const ForceCase cases[] = {
      {ForceMode::Force, {4, 0, 0}, {0.04f, 0, 0}},  // F·dt/m
      {ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},    // J/m
      {ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},
      {ForceMode::Acceleration, {0, 5, 0}, {0, 0.1f, 0}},  // a·dt
  };
  for (const ForceCase& c : cases) {
    GameObject& o = dynamicBox("Body", {0, 10, 0});
    auto* rb = o.getComponent<Rigidbody>();
    rb->setMass(2);
    // Without gravity, the added forces are the only thing that changes the velocity.
    rb->setUseGravity(false);
    step();
    // Split in halves to show that calls add up: if the last one replaced the first, a force of 4
    // would give 0.02 instead of 0.04.
    rb->addForce(c.amount * 0.5f, c.mode);
    rb->addForce(c.amount * 0.5f, c.mode);  // two calls add up
    EXPECT_EQ(rb->velocity(), Vec3{}) << "nothing happens before the step";
    step();
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expectedDv.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expectedDv.y, 1e-5f);
    EXPECT_NEAR(v.z, c.expectedDv.z, 1e-5f);
    step();
    EXPECT_NEAR((rb->velocity() - v).length(), 0, 1e-6f) << "the force lasts one step";
    // The next case puts its body in the same place, so this one has to be gone first.
    world.destroy(o);
    step();
  }
}

TEST_F(PhysicsTest, GravityDragAndMaxAngularVelocity) {
  GameObject& o = dynamicBox("Body", {0, 10, 0});
  auto* rb = o.getComponent<Rigidbody>();
  step(10);
  // Ten steps of 0.02 s make 0.2 s of falling, about -1.962.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-3f);

  // Gravity goes off and the fall speed is overwritten, so drag acts alone: 10 · (1 - 0.1) = 9.
  rb->setUseGravity(false);
  rb->setVelocity({10, 0, 0});
  rb->setDrag(5);  // per step: v *= 1 - 5·0.02
  step();
  EXPECT_NEAR(rb->velocity().x, 9.0f, 1e-3f);

  rb->setMaxAngularVelocity(2);
  rb->setAngularVelocity({0, 50, 0});
  step();
  EXPECT_LE(rb->angularVelocity().length(), 2.0f + 1e-4f);
}

TEST_F(PhysicsTest, KinematicSwitchAtRunTime) {
  GameObject& o = dynamicBox("Body", {0, 10, 0});
  auto* rb = o.getComponent<Rigidbody>();
  seconds(0.5f);
  float y = o.transform().position().y;
  // Half a second of falling covers about 1.2 m. This makes sure the body was really moving before
  // the switch.
  ASSERT_LT(y, 9.0f);

  rb->setKinematic(true);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(o.transform().position().y, y) << "a kinematic body does not fall";
  o.transform().setPosition({5, 5, 0});
  step();
  EXPECT_EQ(o.transform().position(), (Vec3{5, 5, 0})) << "it follows its transform";
  // Asks the physics side, not the transform: a ray from above must meet the top of the box at 5 +
  // 0.5.
  auto hit = ps->raycast(Ray{{5, 20, 0}, {0, -1, 0}}, 30);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);

  rb->setKinematic(false);
  step();
  EXPECT_LT(o.transform().position().y, 5.0f) << "dynamic again: it falls";
  // One step of gravity gives about -0.196. Neither the old fall speed of about -4.9 nor the jump
  // to (5, 5, 0) may carry over.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f) << "from rest";
}

TEST_F(PhysicsTest, KinematicBodyPushesWithTheVelocityOfItsMotion) {
  ground();
  GameObject& pusher = dynamicBox("Pusher", {0, 0.5f, 0});
  pusher.getComponent<Rigidbody>()->setKinematic(true);
  // The faces start 0.2 apart, so the crate moves only once the pusher reaches it.
  GameObject& crate = dynamicBox("Crate", {1.2f, 0.5f, 0});
  step(5);
  // Fifty moves of 0.05 take the pusher to x = 2.5 in small steps, so it meets the crate instead
  // of jumping into it.
  for (int i = 0; i < 50; ++i) {
    pusher.transform().translate({0.05f, 0, 0});
    step();
  }
  // Touching unit boxes have centres 1 apart; 0.9 leaves room for slight overlap.
  EXPECT_GT(crate.transform().position().x, pusher.transform().position().x + 0.9f);
  EXPECT_GT(crate.transform().position().x, 3.0f);
}

// Its velocity is that of its last step's motion: a body that stops is at rest the step
// after, also when it moved many steps before and stood for a while since.
TEST_F(PhysicsTest, KinematicVelocityFollowsItsMotionAndRestsWhenItStops) {
  GameObject& walker = dynamicBox("Walker", {0, 0.5f, 0});
  auto* rb = walker.getComponent<Rigidbody>();
  rb->setKinematic(true);
  GameObject& still = dynamicBox("Still", {5, 0.5f, 0});
  still.getComponent<Rigidbody>()->setKinematic(true);
  step(3);
  const float dt = world.time().fixedDeltaTime;
  struct Phase {
    const char* what;
    int steps;
    float move;  // per step, along x
  };
  // The phases run on one body in this order. Each stop lasts a single step, so the velocity must
  // be zero right after it; the longer stand shows that it stays so.
  const Phase phases[] = {{"walking", 4, 0.05f},
                          {"stopped", 1, 0},
                          {"standing", 6, 0},
                          {"walking again", 2, 0.03f},
                          {"stopped again", 1, 0}};
  for (const Phase& p : phases) {
    for (int i = 0; i < p.steps; ++i) {
      if (p.move != 0) walker.transform().translate({p.move, 0, 0});
      step();
    }
    // A move of 0.05 in a 0.02 s step is a velocity of 2.5, and 0.03 is 1.5.
    EXPECT_NEAR(rb->velocity().x, p.move / dt, 1e-3f) << p.what;
    // A second kinematic body that never moves must not pick up the walker's velocity.
    EXPECT_EQ(still.getComponent<Rigidbody>()->velocity(), Vec3{}) << p.what;
  }
}

TEST_F(PhysicsTest, BodyUnderAMovingParentIsCarried) {
  ground();
  GameObject& rope = world.createObject("Rope");
  rope.transform().setPosition({0, 3, 0});
  GameObject& member = box("Member", {0, 0.5f, 0}, Vec3::one());
  member.transform().setParent(&rope.transform());
  member.addComponent<Rigidbody>();
  GameObject& rider = box("Rider", {4, 2, 0}, Vec3::one());
  rider.transform().setParent(&rope.transform());
  rider.addComponent<Rigidbody>()->setKinematic(true);
  step(10);
  // Fifty moves of 0.02 carry the rope one metre along x.
  for (int i = 0; i < 50; ++i) {
    rope.transform().translate({0.02f, 0, 0});
    step();
  }
  // Written back as a world pose: on the ground, one metre along with the rope.
  EXPECT_NEAR(member.transform().position().x, 1.0f, 0.02f);
  EXPECT_NEAR(member.transform().position().y, 0.5f, 0.01f);
  // The rope hangs at 3 and the member rests at 0.5, so its local height is 0.5 - 3 = -2.5.
  EXPECT_NEAR(member.transform().localPosition().y, -2.5f, 0.01f);
  // The kinematic rider follows its parent directly, hence a much tighter tolerance than for the
  // dynamic member.
  EXPECT_NEAR(rider.transform().position().x, 5.0f, 1e-4f);
  auto hit = ps->raycast(Ray{{5, 10, 0}, {0, -1, 0}}, 20);
  ASSERT_TRUE(hit);
  // The rider's collider must have moved along with its transform for the ray at x = 5 to hit it.
  EXPECT_EQ(hit->object, &rider);
}

// Simulates a falling pile in a world of its own and returns seven floats per object, position
// then rotation, in the order of w.objects(). With the ground and 30 bodies that is 217 values.
std::vector<float> runPile() {
  World w;
  w.logHub().setEcho(false);
  installPhysics(w);
  GameObject& g = w.createObject("Ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>()->setSize({40, 1, 40});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject& o = w.createObject("B" + std::to_string(i));
    o.transform().setPosition({0.3f * static_cast<float>(i % 5),
                               1.0f + 1.1f * static_cast<float>(i),
                               0.2f * static_cast<float>(i % 3)});
    // Different tilts and mixed shapes make the contacts irregular, so a small difference between
    // runs has many chances to grow.
    o.transform().setEulerAngles({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0});
    if (i % 3 == 0)
      o.addComponent<SphereCollider>();
    else if (i % 3 == 1)
      o.addComponent<BoxCollider>();
    else
      o.addComponent<CapsuleCollider>()->setHeight(1.5f);
    bodies.push_back(o.addComponent<Rigidbody>());
  }
  for (int f = 0; f < 600; ++f) {  // 10 s at 60 frames a second
    // Pushes one body every 50 frames: frame 0 body 0, frame 50 body 1, up to body 11 at frame
    // 550.
    if (f % 50 == 0) bodies[static_cast<size_t>(f / 50)]->addForce({30, 200, -10});
    w.step(1.0f / 60);
  }
  std::vector<float> out;
  for (GameObject* o : w.objects()) {
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalPosesAfterTenSeconds) {
  std::vector<float> a = runPile();
  // The second run follows in the same process, so state left behind by the first world would show
  // up as a difference.
  std::vector<float> b = runPile();
  // Must hold before the bytes are compared, or memcmp could read past the end of the shorter
  // list.
  ASSERT_EQ(a.size(), b.size());
  // Stricter than comparing floats: 0.0 and -0.0 count as different, and no tolerance hides a
  // drift in the last bit.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace ft::test
