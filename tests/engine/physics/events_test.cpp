// Trigger and contact callbacks: when they fire, who gets them, what they carry,
// and that nothing reaches a destroyed object.
#include "../core/fixture_scenes.h"
#include "physics_fixture.h"

namespace ft::test {
namespace {

TEST_F(PhysicsTest, TriggerEnterAndExitFireOnceEachOnTheExactStep) {
  // Movers of each kind pass through their own trigger; both sides hear each event once.
  struct Case {
    const char* name;
    void (*make)(GameObject&);
    void (*move)(GameObject&);
  } cases[] = {
      {"kinematic body moved by its transform",
       [](GameObject& o) {
         o.addComponent<BoxCollider>();
         o.addComponent<Rigidbody>()->setKinematic(true);
       },
       [](GameObject& o) {
         o.transform().translate({0.1f, 0, 0});
       }},
      {"dynamic body with a velocity",
       [](GameObject& o) {
         o.addComponent<BoxCollider>();
         auto* rb = o.addComponent<Rigidbody>();
         rb->setUseGravity(false);
         rb->setVelocity({5, 0, 0});  // 0.1 per step
       },
       [](GameObject&) {}},
      {"character controller",
       [](GameObject& o) {
         auto* cc = o.addComponent<CharacterController>();
         cc->radius = 0.5f;
         cc->height = 1;
       },
       [](GameObject& o) {
         o.getComponent<CharacterController>()->move({0.1f, 0, 0});
       }},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = box("Zone", {0, 0, z}, Vec3::one(), true);
    Recorder& zr = record(zone);
    GameObject& mover = world.createObject("Mover");
    mover.transform().setPosition({-2.05f, 0, z});
    c.make(mover);
    Recorder& mr = record(mover);
    uint64_t firstInside = 0, firstOutside = 0;
    for (int i = 0; i < 40; ++i) {
      c.move(mover);
      step();
      float x = mover.transform().position().x;
      bool inside = x > -1.0f && x < 1.0f;  // half sizes 0.5 + 0.5
      if (inside && !firstInside) firstInside = world.time().frameCount;
      if (!inside && firstInside && !firstOutside) firstOutside = world.time().frameCount;
    }
    ASSERT_TRUE(firstInside && firstOutside);
    for (Recorder* r : {&zr, &mr}) {
      EXPECT_EQ(r->count("TriggerEnter"), 1);
      EXPECT_EQ(r->count("TriggerExit"), 1);
      EXPECT_EQ(r->count("CollisionEnter"), 0);
    }
    EXPECT_EQ(zr.first("TriggerEnter")->frame, firstInside);
    EXPECT_EQ(zr.first("TriggerExit")->frame, firstOutside);
    EXPECT_EQ(zr.first("TriggerEnter")->other, "Mover");
    EXPECT_EQ(mr.first("TriggerEnter")->other, "Zone");
    world.destroy(zone);
    world.destroy(mover);
    z += 10;
  }
}

TEST_F(PhysicsTest, StaticCollidersDoNotWakeStaticTriggers) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  Recorder& zr = record(zone);
  box("Wall", {0, 0, 0}, Vec3::one());
  GameObject& moved = box("MovedWall", {5, 0, 0}, Vec3::one());
  step();
  moved.transform().setPosition({0.5f, 0, 0});
  step(3);
  EXPECT_TRUE(zr.own.empty());
}

TEST_F(PhysicsTest, ChildColliderAndItsRigidbodyObjectBothHearTheTrigger) {
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Recorder& zr = record(zone);
  GameObject& bot = world.createObject("Bot");
  bot.transform().setPosition({-5, 0, 0});
  bot.addComponent<Rigidbody>()->setKinematic(true);
  Recorder& botR = record(bot);
  GameObject& body = box("BotBody", {-5, 0, 0}, Vec3::one());
  body.transform().setParent(&bot.transform());
  Recorder& bodyR = record(body);
  step();
  bot.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(botR.count("TriggerEnter"), 1);
  EXPECT_EQ(bodyR.count("TriggerEnter"), 1);
  ASSERT_EQ(zr.count("TriggerEnter"), 1);
  EXPECT_EQ(zr.first("TriggerEnter")->other, "BotBody") << "the collider's object";
}

TEST_F(PhysicsTest, ContactCarriesThePreStepRelativeVelocity) {
  ground();
  Recorder& gr = record(*world.find("Ground"));
  GameObject& ball = world.createObject("Ball");
  ball.transform().setPosition({0, 3, 0});
  ball.addComponent<SphereCollider>();
  auto* rb = ball.addComponent<Rigidbody>();
  Recorder& br = record(ball);
  for (int i = 0; i < 100 && !br.count("CollisionEnter"); ++i) step();
  ASSERT_EQ(br.count("CollisionEnter"), 1);
  const Event& e = *br.first("CollisionEnter");
  EXPECT_EQ(e.other, "Ground");
  // The velocity the ball had when that step began, not the solved (near zero) one.
  EXPECT_LT(br.velocityAtFixed.y, -5.0f);
  EXPECT_NEAR(e.relVel.y, br.velocityAtFixed.y, 1e-4f);
  EXPECT_GT(rb->velocity().y, -1.0f);
  ASSERT_EQ(gr.count("CollisionEnter"), 1);
  EXPECT_NEAR(gr.first("CollisionEnter")->relVel.y, -br.velocityAtFixed.y, 1e-4f);

  step(60);
  EXPECT_EQ(br.count("CollisionEnter"), 1) << "resting keeps the contact";
  EXPECT_EQ(br.count("CollisionExit"), 0);
  rb->setVelocity({0, 8, 0});
  step(5);
  EXPECT_EQ(br.count("CollisionExit"), 1);
  EXPECT_EQ(gr.count("CollisionExit"), 1);
}

TEST_F(PhysicsTest, TriggerOverlapFollowsTheShapeNotItsOrigin) {
  // The volume spans y 0..2 around its centre; the mover's origin sits inside it.
  struct Case {
    const char* name;
    void (*make)(GameObject&);
    bool inside;
  } cases[] = {
      {"capsule poking out below the volume's floor",
       [](GameObject& o) {
         auto* c = o.addComponent<CapsuleCollider>();
         c->setRadius(0.3f);
         c->setHeight(1.8f);
         o.transform().translate({0, -0.15f, 0});
       },
       true},
      {"hull built off its origin, beside the volume's corner",
       [](GameObject& o) {
         // A thin slab along x + y = 2.6: its bounds overlap the volume, it does not.
         std::vector<Vec3> pts;
         for (float z : {-0.5f, 0.5f})
           for (Vec3 p :
                {Vec3{2.6f, 0, z}, Vec3{0, 2.6f, z}, Vec3{2.8f, 0.2f, z}, Vec3{0.2f, 2.8f, z}})
             pts.push_back(p);
         o.addComponent<MeshCollider>()->setPoints(pts);
       },
       false},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = box("Zone", {0, 1, z}, {2, 2, 2}, true);
    Recorder& zr = record(zone);
    GameObject& mover = world.createObject("Mover");
    mover.transform().setPosition({0, 1, z});
    c.make(mover);
    mover.addComponent<Rigidbody>()->setKinematic(true);
    step(2);
    EXPECT_EQ(zr.count("TriggerEnter"), c.inside ? 1 : 0);
    world.destroy(zone);
    world.destroy(mover);
    z += 10;
  }
}

TEST_F(PhysicsTest, PairsAppearingRightAfterACrowdStepAreFound) {
  // A step where most bodies were moved by code finds its pairs in one pass at the
  // step; a volume moved just after it must still meet what it lands on once the crowd
  // stands still.
  for (bool query : {false, true}) {
    SCOPED_TRACE(query ? "synced by a raycast before the step" : "synced by the step");
    float z = query ? 10.0f : 0.0f;
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) {
      GameObject& o = box("Bot", {static_cast<float>(i) * 2, 50, z}, Vec3::one());
      o.addComponent<Rigidbody>()->setKinematic(true);
      made.push_back(&o);
    }
    GameObject& zone = box("Zone", {0, 0, z + 5}, {2, 2, 2}, true);
    Recorder& zr = record(zone);
    GameObject& crate = box("Crate", {0, 0, z}, Vec3::one());
    crate.addComponent<Rigidbody>()->setKinematic(true);
    step();
    for (GameObject* o : made) o->transform().translate({0, 0, 0.5f});
    step();
    zone.transform().setPosition({0, 0, z});
    if (query) Physics::raycast(Ray{{0, 10, z}, {0, -1, 0}}, 20);
    step(3);
    EXPECT_EQ(zr.count("TriggerEnter"), 1);
    made.push_back(&zone);
    made.push_back(&crate);
    for (GameObject* o : made) world.destroy(*o);
    step();
  }
}

// Destroys the other party the moment it enters.
class Killer : public Behaviour {
 public:
  void OnTriggerEnter(const Contact& c) override { world().destroy(*c.other); }
};

TEST_F(PhysicsTest, DisabledOrDestroyedWhileInsideATrigger) {
  std::vector<Event> log;
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  record(zone).log = &log;
  auto makeBody = [&](const char* name, float x) -> GameObject& {
    GameObject& o = box(name, {x, 0, 0}, Vec3::one());
    o.addComponent<Rigidbody>()->setKinematic(true);
    return o;
  };
  GameObject& a = makeBody("A", 0);
  GameObject& b = makeBody("B", 1);
  GameObject& c = makeBody("C", -1);
  Recorder& ar = record(a);
  step();
  ASSERT_EQ(log.size(), 3u);

  a.getComponent<BoxCollider>()->setEnabled(false);  // collider off: exit to both sides
  b.setActive(false);                                // object off: exit to the zone only
  step();
  EXPECT_EQ(ar.count("TriggerExit"), 1);
  int exits = 0;
  for (auto& e : log) exits += e.what == "TriggerExit";
  EXPECT_EQ(exits, 2);

  world.destroy(c);
  step(3);
  int exitsOfC = 0;
  for (auto& e : log) {
    EXPECT_NE(e.other, "?");
    exitsOfC += e.what == "TriggerExit" && e.other == "C";
  }
  EXPECT_EQ(exitsOfC, 1) << "the zone hears of C once, as it goes";
  EXPECT_EQ(log.size(), 6u);

  a.getComponent<BoxCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(ar.count("TriggerEnter"), 2) << "back on: enters again";
}

// Notes, at each exit, whether the other party could still be read.
class ExitProbe : public Behaviour {
 public:
  std::vector<std::string> exits;  // "<other>" or "<other> unreadable"
  std::vector<uint64_t> frames;
  void OnCollisionExit(const Contact& c) override { note(c); }
  void OnTriggerExit(const Contact& c) override { note(c); }

 private:
  void note(const Contact& c) {
    const bool readable =
        c.other && !c.other->destroyed() && c.otherCollider && c.other->getComponent<BoxCollider>();
    exits.push_back((c.other ? c.other->name() : "?") + (readable ? "" : " unreadable"));
  }
};

TEST_F(PhysicsTest, WhenOnePartyGoesAwayTheOtherHearsTheEndOnceWhileItCanStillBeRead) {
  // A box rests on a slab (a pane under a jumper) or sits in a zone; one side goes away.
  struct Case {
    const char* name;
    bool trigger;        // the slab is a trigger zone and the box is kinematic inside it
    bool removeSlab;     // which side goes: the slab, or the box
    bool childCollider;  // the box's collider sits on a child of its body
    bool destroyObject;  // destroy the object; otherwise only its collider
  } cases[] = {
      {"pane destroyed under a resting body", false, true, false, true},
      {"pane's collider destroyed", false, true, false, false},
      {"resting body destroyed", false, false, false, true},
      {"a body's child collider destroyed", false, false, true, true},
      {"zone destroyed around a body", true, true, false, true},
      {"body destroyed inside a zone", true, false, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject& slab = box("Slab", {0, -0.5f, 0}, {4, 1, 4}, k.trigger);
    ExitProbe& slabProbe = *slab.addComponent<ExitProbe>();
    GameObject& body = world.createObject("Body");
    body.transform().setPosition({0, k.trigger ? -0.5f : 0.5f, 0});
    GameObject& part = k.childCollider ? box("Part", {0, 0.5f, 0}, Vec3::one()) : body;
    if (k.childCollider)
      part.transform().setParent(&body.transform(), true);
    else
      body.addComponent<BoxCollider>();
    body.addComponent<Rigidbody>()->setKinematic(k.trigger);
    ExitProbe& bodyProbe = *body.addComponent<ExitProbe>();
    step(20);
    ASSERT_TRUE(slabProbe.exits.empty() && bodyProbe.exits.empty()) << "still touching";

    GameObject& going = k.removeSlab ? slab : part;
    ExitProbe& stays = k.removeSlab ? bodyProbe : slabProbe;
    const std::string goingName = going.name();
    const Ref<GameObject> slabRef = &slab, bodyRef = &body;
    if (k.destroyObject)
      world.destroy(going);
    else
      world.destroy(*going.getComponent<BoxCollider>());
    step();
    ASSERT_EQ(stays.exits.size(), 1u) << "told in the frame it went";
    EXPECT_EQ(stays.exits[0], goingName);
    step(5);
    EXPECT_EQ(stays.exits.size(), 1u) << "once";

    if (slabRef) world.destroy(*slabRef);
    if (bodyRef) world.destroy(*bodyRef);
    step();
  }
}

TEST_F(PhysicsTest, ASceneUnloadEndsThePairsOfAPersistentBodyWithoutAWord) {
  // A kept body stands in the scene's zone; the next scene has none. Nothing is said
  // while the scene goes, and the kept body is in no pair afterwards.
  LambdaScenes scenes;
  std::vector<Event> log;
  scenes.add("A", [&](World& w) {
    GameObject& zone = w.createObject("Zone");
    zone.addComponent<BoxCollider>()->setSize({4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    zone.addComponent<Recorder>()->log = &log;
  });
  scenes.add("B", [](World& w) { w.createObject("Empty"); });
  world.setSceneSource(&scenes);
  world.loadSceneNow("A");
  GameObject& kept = box("Kept", {0, 0, 0}, Vec3::one());
  kept.addComponent<Rigidbody>()->setKinematic(true);
  kept.addComponent<Recorder>()->log = &log;
  world.dontDestroyOnLoad(kept);
  step();
  ASSERT_EQ(log.size(), 2u) << "both sides heard the entry";
  world.loadSceneNow("B");
  step(3);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(ps->triggerOverlapCount(), 0u);
}

TEST_F(PhysicsTest, NoCallbackReachesAnObjectDestroyedByAnEarlierCallback) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.addComponent<Killer>();
  std::vector<Event> log;
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 3; ++i) {
    GameObject& o =
        box("Body" + std::to_string(i), {10, 0, 3.0f * static_cast<float>(i)}, Vec3::one());
    o.addComponent<Rigidbody>()->setKinematic(true);
    record(o).log = &log;
    bodies.push_back(&o);
  }
  GameObject& zone2 = box("Zone2", {10, 0, 0}, {1, 1, 1}, true);
  step();
  ASSERT_EQ(log.size(), 1u);
  for (GameObject* o : bodies) o->transform().setPosition({0, 0, 0});
  world.destroy(zone2);
  step(3);
  // Each body heard its own entry; all are gone afterwards and nothing more arrived.
  EXPECT_EQ(world.objectCount(), 1u);
  int enters = 0;
  for (auto& e : log) enters += e.what == "TriggerEnter" && e.other == "Zone";
  EXPECT_EQ(enters, 3);
}

}  // namespace
}  // namespace ft::test
