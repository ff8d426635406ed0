// Small scenes for the physics tests: a world with physics, a ground, boxes, and a
// behaviour that records every callback it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world.h"
#include "physics/physics.h"

namespace ft::test {

struct Event {
  std::string what;   // "TriggerEnter", "CollisionExit", "PointerDown", ...
  std::string other;  // the other object's name
  uint64_t frame;
  Vec3 relVel;
};

class Recorder : public Behaviour {
 public:
  std::vector<Event>* log = nullptr;  // shared log, or own events when null
  std::vector<Event> own;
  Vec3 velocityAtFixed;  // the rigid body's velocity at the last FixedUpdate
  void OnTriggerEnter(const Contact& c) override { add("TriggerEnter", c); }
  void OnTriggerExit(const Contact& c) override { add("TriggerExit", c); }
  void OnCollisionEnter(const Contact& c) override { add("CollisionEnter", c); }
  void OnCollisionExit(const Contact& c) override { add("CollisionExit", c); }
  void OnPointerDown() override { (log ? *log : own).push_back({"PointerDown", "", frame(), {}}); }
  void FixedUpdate() override {
    if (auto* rb = gameObject().getComponent<Rigidbody>()) velocityAtFixed = rb->velocity();
  }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& e : (log ? *log : own)) n += e.what == what;
    return n;
  }
  const Event* first(const std::string& what) const {
    for (auto& e : (log ? *log : own))
      if (e.what == what) return &e;
    return nullptr;
  }

 private:
  uint64_t frame() const { return world().time().frameCount; }
  void add(const char* what, const Contact& c) {
    (log ? *log : own)
        .push_back({what, c.other ? c.other->name() : "?", frame(), c.relativeVelocity});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  PhysicsSystem* ps = nullptr;

  void SetUp() override {
    world.logHub().setEcho(false);
    installPhysics(world);
    ps = world.system<PhysicsSystem>();
  }
  // One frame of exactly one fixed step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }
  void seconds(float s) { step(static_cast<int>(s / 0.02f + 0.5f)); }

  GameObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(pos);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
  }
  GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  GameObject& dynamicBox(const std::string& name, Vec3 pos, Vec3 size = Vec3::one()) {
    GameObject& o = box(name, pos, size);
    o.addComponent<Rigidbody>();
    return o;
  }
  Recorder& record(GameObject& o) { return *o.addComponent<Recorder>(); }
};

}  // namespace ft::test
