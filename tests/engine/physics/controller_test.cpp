// The character controller and the navigation agent.
#include "physics_fixture.h"

namespace ft::test {
namespace {

// Drives a capsule controller and a navigation agent over simple boxes and checks where each ends
// up. The controller tests build a capsule through this helper, then call move() with a
// displacement per frame and read the transform and the ground and side flags that the last move
// left. The agent test only sets a destination and lets time run, since the agent moves itself
// during the steps.
CharacterController& runner(World& w, Vec3 pos) {
  GameObject& o = w.createObject("Runner");
  o.transform().setPosition(pos);
  auto* cc = o.addComponent<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2;
  // Half the height up, so the capsule spans y 0 to 2 above the transform and a position of y = 0
  // means standing on the ground.
  cc->center = {0, 1, 0};
  return *cc;
}

TEST_F(PhysicsTest, ControllerSlidesAlongAWallAndStandsOnTheGround) {
  ground();
  box("Wall", {2, 2, 0}, {1, 4, 40});  // face at x = 1.5
  CharacterController& cc = runner(world, {0, 0.01f, 0});
  step();
  for (int i = 0; i < 40; ++i) {
    // A velocity times a 0.02 s frame: 0.14 along x and z and 0.2 down. Over 40 moves z could gain
    // 5.6, while x must stop at 1.0, the wall's face less the radius.
    cc.move(Vec3{7, -10, 7} * 0.02f);
    step();
  }
  Vec3 p = cc.transform().position();
  EXPECT_LE(p.x, 1.0f + 1e-3f) << "not into the wall";
  EXPECT_GT(p.x, 0.95f);
  EXPECT_GT(p.z, 5.0f) << "slid along it";
  EXPECT_NEAR(p.y, 0, 0.02f);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(cc.collisionFlags() & CollisionFlags::Sides);
}

TEST_F(PhysicsTest, ControllerIsGroundedOnlyAfterAMoveThatTouchesGround) {
  ground();
  CharacterController& cc = runner(world, {0, 5, 0});
  step();
  cc.move({0, -0.2f, 0});
  EXPECT_FALSE(cc.isGrounded());
  // No step runs between these moves, so move() itself must update both position and flag.
  // Together they ask for 8 down from a height of 4.8, more than enough to land.
  for (int i = 0; i < 40; ++i) cc.move({0, -0.2f, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.transform().position().y, 0, 0.02f);
  cc.move({0, 1, 0});
  EXPECT_FALSE(cc.isGrounded());
}

TEST_F(PhysicsTest, ControllerClimbsLowStepsAndSlopesButNotHighOnes) {
  struct Case {
    const char* name;
    float height;  // of a block in the way, or 0 for a ramp
    float angle;   // ramp angle in degrees
    bool passes;
  } cases[] = {
      {"step below stepOffset", 0.2f, 0, true},
      {"step above stepOffset", 0.6f, 0, false},
      {"gentle ramp", 0, 20, true},
      {"steep ramp", 0, 70, false},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, so no earlier obstacle stands in the way.
    World w;
    w.logHub().setEcho(false);
    installPhysics(w);
    GameObject& g = w.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({40, 1, 40});
    GameObject& obstacle = w.createObject("Obstacle");
    if (c.height > 0) {
      obstacle.transform().setPosition({3, c.height / 2, z});
      obstacle.addComponent<BoxCollider>()->setSize({2, c.height, 4});
    } else {
      // Centred at ground height, so the ramp's lower end lies under the floor and its surface
      // emerges just before x = 5.
      obstacle.transform().setPosition({5, 0, z});
      obstacle.transform().setEulerAngles({0, 0, c.angle});
      obstacle.addComponent<BoxCollider>()->setSize({6, 0.2f, 4});
    }
    CharacterController& cc = runner(w, {0, 0.01f, z});
    cc.stepOffset = 0.3f;
    cc.slopeLimit = 45;
    w.step(0.02f);
    // Unhindered, 120 moves of 0.08 cover 9.6, enough to pass x = 7.
    for (int i = 0; i < 120; ++i) {
      cc.move(Vec3{4, -10, 0} * 0.02f);
      w.step(0.02f);
    }
    float x = cc.transform().position().x;
    // The obstacles begin between x = 2 and x = 4; past x = 7 means over them.
    if (c.passes) {
      EXPECT_GT(x, 7.0f);
    } else {
      EXPECT_LT(x, 5.0f);
    }
  }
}

TEST_F(PhysicsTest, ControllerDoesNotCollideWithItsOwnBody) {
  ground();
  CharacterController& cc = runner(world, {0, 0.01f, 0});
  cc.gameObject().addComponent<CapsuleCollider>()->setCenter({0, 1, 0});
  cc.gameObject().addComponent<Rigidbody>()->setKinematic(true);
  step();
  for (int i = 0; i < 10; ++i) {
    cc.move({0.1f, -0.2f, 0});
    step();
  }
  // Ten moves of 0.1 give the full 1.0 only if the capsule on the same object never blocks them.
  EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, AgentWalksStraightToItsDestinationOnTheGround) {
  ground();
  box("Platform", {5, 0.25f, 0}, {2, 0.5f, 4});  // top at 0.5, from x = 4 to 6
  GameObject& bot = world.createObject("Bot");
  auto* agent = bot.addComponent<NavMeshAgent>();
  agent->speed = 2;
  // High enough to reach full speed almost at once, so one second covers very nearly 2 units.
  agent->acceleration = 1000;
  agent->setDestination({10, 0, 0});
  seconds(1);
  EXPECT_NEAR(bot.transform().position().x, 2, 0.05f);
  EXPECT_NEAR(agent->velocity().x, 2, 0.01f);
  EXPECT_NEAR(bot.transform().forward().x, 1, 1e-3f) << "turned toward its way";
  // At 2.5 s the agent is at x = 5, the middle of the platform.
  seconds(1.5f);
  EXPECT_NEAR(bot.transform().position().y, 0.5f, 1e-3f) << "on the platform";

  agent->isStopped = true;
  Vec3 held = bot.transform().position();
  seconds(1);
  EXPECT_EQ(bot.transform().position(), held);
  EXPECT_EQ(agent->velocity(), Vec3{});

  // The destination outlives the stop: no new one is set, and 5 s is ample for the 5 units left.
  agent->isStopped = false;
  seconds(5);
  EXPECT_NEAR(bot.transform().position().x, 10, 1e-3f);
  EXPECT_NEAR(bot.transform().position().y, 0, 1e-3f);
  EXPECT_NEAR(agent->remainingDistance(), 0, 1e-3f);
  EXPECT_EQ(agent->velocity(), Vec3{});

  agent->setDestination({10, 0, 10});
  agent->setEnabled(false);
  seconds(1);
  EXPECT_NEAR(bot.transform().position().z, 0, 1e-6f) << "switched off";
}

}  // namespace
}  // namespace ft::test
