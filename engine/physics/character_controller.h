// A capsule moved by code, sliding along what it meets (convex sweeps).
//
//   auto* cc = runner.addComponent<CharacterController>();
//   cc->move(Vec3{0, -10, 7} * Time::fixedDeltaTime());
//   if (cc->isGrounded()) ...                 // from the last move
//
// The capsule stands upright at the transform's point `center`. move() climbs
// steps up to stepOffset and slopes up to slopeLimit degrees; steeper faces act as
// walls. It is not pushed by bodies, but dynamic bodies collide with it, and it
// enters triggers like a body (OnTriggerEnter/Exit on its object). It ignores the
// colliders of its own object and its Rigidbody, if any.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

namespace physics_detail {
struct Body;
}

namespace CollisionFlags {
inline constexpr int None = 0, Sides = 1, Above = 2, Below = 4;
}

class CharacterController : public Component {
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 center;
  float slopeLimit = 45;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.01f;

  // Moves by `motion` (world units) now; returns CollisionFlags bits of what it touched.
  int move(Vec3 motion);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // Motion of the last move divided by the fixed step.
  Vec3 velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  physics_detail::Body* body = nullptr;
  void setResult(bool grounded, int flags, Vec3 velocity) {
    grounded_ = grounded;
    flags_ = flags;
    velocity_ = velocity;
  }

 private:
  bool grounded_ = false;
  int flags_ = 0;
  Vec3 velocity_;
};

}  // namespace ft
