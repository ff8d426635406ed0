// Cost of our physics layer over bare Bullet, and of the crowd case.
//
//   ft_physics_bench --benchmark_filter=Capsules --benchmark_repetitions=9   # ours vs bare
//   ft_physics_bench --benchmark_filter=Crowd      # 456 kinematic movers, one trigger
//
// Both capsule runs build the same scene (ground box, 456 capsules of mass 1 with the
// same drag, sweep settings and start velocities, default sleeping) and time the same
// 300 steps; ours adds the trigger volume and the listeners that the layer exists for.
// Their counters are comparable: touching_pairs counts body pairs with a contact point
// at or inside zero distance, awake the bodies not asleep after the last step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/world.h"
#include "physics/physics.h"

namespace ft {
namespace {

constexpr int kBodies = 456;
constexpr int kSteps = 300;  // each run drops the pile afresh and times these steps
constexpr float kDt = 0.02f;

// Capsules standing in a packed grid, touching their neighbours, just above the ground.
Vec3 capsuleSpot(int i) {
  int row = i / 24, col = i % 24;
  return {static_cast<float>(col) * 0.6f - 7, 0.95f, static_cast<float>(row) * 0.6f - 6};
}

class Listener : public Behaviour {
 public:
  int events = 0;
  void OnTriggerEnter(const Contact&) override { ++events; }
  void OnTriggerExit(const Contact&) override { ++events; }
  void OnCollisionEnter(const Contact&) override { ++events; }
  void OnCollisionExit(const Contact&) override { ++events; }
};

void BM_Capsules456_OurLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    w->logHub().setEcho(false);
    installPhysics(*w);
    GameObject& g = w->createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({100, 1, 100});
    GameObject& zone = w->createObject("Zone");
    zone.transform().setPosition({0, 1, 0});
    auto* zc = zone.addComponent<BoxCollider>();
    zc->setSize({4, 2, 4});
    zc->setTrigger(true);
    zone.addComponent<Listener>();
    std::vector<Rigidbody*> pile;
    for (int i = 0; i < kBodies; ++i) {
      GameObject& o = w->createObject("Capsule");
      o.transform().setPosition(capsuleSpot(i));
      auto* c = o.addComponent<CapsuleCollider>();
      c->setRadius(0.3f);
      c->setHeight(1.8f);
      pile.push_back(o.addComponent<Rigidbody>());
      pile.back()->setVelocity({0.3f * static_cast<float>(i % 3 - 1), 0, 0.2f});
      if (i % 4 == 0) o.addComponent<Listener>();
    }
    w->step(kDt);  // builds the bodies
    uint64_t stepsBefore = w->stats().fixedSteps;
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) w->step(kDt);
    state.PauseTiming();
    if (w->stats().fixedSteps - stepsBefore != kSteps)
      state.SkipWithError("not one fixed step a frame");
    state.counters["touching_pairs"] =
        static_cast<double>(w->system<PhysicsSystem>()->contactCount());
    state.counters["awake"] = static_cast<double>(
        std::count_if(pile.begin(), pile.end(), [](Rigidbody* r) { return !r->isSleeping(); }));
    w.reset();
    state.ResumeTiming();
  }
  state.counters["s_per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Capsules456_BareBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto config = std::make_unique<btDefaultCollisionConfiguration>();
    auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto dyn = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                         solver.get(), config.get());
    dyn->setGravity(btVector3(0, -9.81f, 0));
    dyn->setForceUpdateAllAabbs(false);
    btBoxShape groundShape(btVector3(50, 0.5f, 50));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    dyn->addCollisionObject(&ground);
    btCapsuleShape cap(0.3f, 1.2f);
    btVector3 inertia;
    cap.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kBodies; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &cap, inertia);
      auto rb = std::make_unique<btRigidBody>(ci);
      Vec3 p = capsuleSpot(i);
      rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      rb->setDamping(0, 1 - std::pow(1 - 0.05f * kDt, 1 / kDt));
      rb->setCcdMotionThreshold(0.3f);
      rb->setCcdSweptSphereRadius(0.24f);
      rb->setLinearVelocity(btVector3(0.3f * static_cast<float>(i % 3 - 1), 0, 0.2f));
      dyn->addRigidBody(rb.get());
      bodies.push_back(std::move(rb));
    }
    dyn->stepSimulation(kDt, 1, kDt);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) dyn->stepSimulation(kDt, 1, kDt);
    state.PauseTiming();
    int touching = 0;  // convex pairs: one manifold each
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= 0) {
          ++touching;
          break;
        }
    }
    state.counters["touching_pairs"] = touching;
    state.counters["awake"] = static_cast<double>(
        std::count_if(bodies.begin(), bodies.end(), [](const auto& rb) { return rb->isActive(); }));
    for (auto& rb : bodies) dyn->removeRigidBody(rb.get());
    dyn->removeCollisionObject(&ground);
    state.ResumeTiming();
  }
  state.counters["s_per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The crowd: bodies moved by their transforms every step, one trigger volume that
// a steady stream of them enters and leaves.
void BM_Crowd456_TransformMovedThroughTrigger(benchmark::State& state) {
  World w;
  w.logHub().setEcho(false);
  installPhysics(w);
  GameObject& zone = w.createObject("DeathZone");
  zone.transform().setPosition({0, 1, 20});
  auto* zc = zone.addComponent<BoxCollider>();
  zc->setSize({40, 4, 20});  // a field's volume, taller than the runners
  zc->setTrigger(true);
  auto* listener = zone.addComponent<Listener>();
  std::vector<Transform*> movers;
  for (int i = 0; i < kBodies; ++i) {
    GameObject& o = w.createObject("Bot");
    o.transform().setPosition(
        {static_cast<float>(i % 24) * 1.5f - 18, 1, static_cast<float>(i / 24) * 2.0f});
    o.addComponent<CapsuleCollider>()->setRadius(0.3f);
    o.addComponent<Rigidbody>()->setKinematic(true);
    o.addComponent<Listener>();
    movers.push_back(&o.transform());
  }
  w.step(kDt);
  for (auto _ : state) {
    for (Transform* t : movers) {
      Vec3 p = t->position();
      p.z = p.z > 40 ? 0 : p.z + 0.07f;  // around again once past the far end
      t->setPosition(p);
    }
    w.step(kDt);
  }
  state.counters["inside"] = static_cast<double>(w.system<PhysicsSystem>()->triggerOverlapCount());
  state.counters["events"] = listener->events;
}

BENCHMARK(BM_Capsules456_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Capsules456_BareBullet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Crowd456_TransformMovedThroughTrigger)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
