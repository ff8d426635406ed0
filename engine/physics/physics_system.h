// The physics service: steps Bullet once per world fixed step, syncs transforms,
// reports triggers and contacts, answers ray casts and turns pointer presses on
// colliders into OnPointerDown calls.
//
//   installPhysics(world);
//   PhysicsSystem& ps = *world.system<PhysicsSystem>();
//   if (auto hit = ps.raycast(Ray{{0, 5, 0}, {0, -1, 0}}, 10)) hit->object->name();
//
// Pointer presses: in input(), each PointerDown no earlier system consumed is cast
// from Camera::main(); a hit calls OnPointerDown on the hit collider's object's
// behaviours and consumes the event. Ray casts see poses as of now (moved
// transforms are synced first).
#pragma once

#include <memory>
#include <optional>

#include "core/world.h"
#include "view/camera.h"

namespace ft {

class Rigidbody;
class Collider;
class CharacterController;
class NavMeshAgent;

struct RaycastHit {
  Component* collider = nullptr;  // a Collider or a CharacterController
  GameObject* object = nullptr;   // the collider's object
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class PhysicsSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Physics; }
  explicit PhysicsSystem(World& w);
  ~PhysicsSystem() override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Nearest hit along the ray within maxDistance; triggers only when asked.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, bool hitTriggers = false);
  // Whether pointer picks also hit trigger volumes (default: they do not).
  bool pointerHitsTriggers = false;

  void input(std::vector<InputEvent>& events) override;
  void fixedStep(float dt) override;
  void update(float dt) override;
  void endFrame() override;
  void sceneUnloading() override;

  // Counts for tests and --stats.
  size_t bodyCount() const;
  size_t triggerOverlapCount() const;
  size_t contactCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Facade over World::current()'s physics, as the behaviours call it.
namespace Physics {
Vec3 gravity();
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, bool hitTriggers = false);
}  // namespace Physics

}  // namespace ft
