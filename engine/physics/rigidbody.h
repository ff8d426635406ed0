// A rigid body: mass, velocity, forces, gravity, drag, the kinematic switch.
//
//   auto* rb = obj.addComponent<Rigidbody>();
//   rb->setMass(2);
//   rb->addForce({0, 230, 0});                         // Force: Δv = F·dt/m next step
//   rb->addForce({0, 3, 0}, ForceMode::Impulse);       // Δv = J/m, next step
//   rb->setKinematic(true);                            // follows its transform from now on
//
// Forces of every mode are accumulated and applied at the start of the next physics
// step; velocity() reads the body as of the last step (or the last setVelocity).
// Colliders on this object and its children make up the body's shape; with none it
// still falls but touches nothing.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

namespace physics_detail {
struct Body;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float m);  // clamped to at least 1e-4
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  // Spelled as the behaviours write it.
  void setIsKinematic(bool k) { setKinematic(k); }
  float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s
  void setMaxAngularVelocity(float w);
  int constraints() const { return constraints_; }
  void setConstraints(int bits);
  bool freezeRotation() const;
  void setFreezeRotation(bool f);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s
  void setAngularVelocity(Vec3 w);
  // World position of the body (its object's position once synced).
  Vec3 position() const;

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Accumulated since the last step (read and cleared by the physics system).
  struct Pending {
    Vec3 force, torque, torqueImpulse, deltaV, deltaW;
    bool any = false;
  };
  Pending& pending() { return pending_; }
  physics_detail::Body* body() const { return body_; }
  void setBody(physics_detail::Body* b) { body_ = b; }

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  float maxAngularVelocity_ = 7;
  int constraints_ = 0;
  Vec3 velocity_, angularVelocity_;  // kept while no Bullet body exists
  Pending pending_;
  physics_detail::Body* body_ = nullptr;
};

}  // namespace ft
