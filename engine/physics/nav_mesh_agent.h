// A walking agent: steers in a straight line toward its destination at its speed,
// kept on the ground below it by a down ray (when there is ground).
//
//   auto* agent = bot.addComponent<NavMeshAgent>();
//   agent->setDestination(target.position());
//   agent->isStopped = true;                  // holds still until released
//   if (agent->velocity().x > 0) ...
//
// It moves its object's transform once per frame (scaled time); a Rigidbody on the
// object is carried along. There is no path finding or avoidance: the walkable
// surface is whatever the down ray finds. Switched off (setEnabled(false)) or on an
// inactive object it does nothing and reads a zero velocity.
#pragma once

#include "core/component.h"
#include "core/math.h"

namespace ft {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 120;  // degrees per second
  float stoppingDistance = 0;
  float baseOffset = 0;  // height of the object's origin above the ground
  bool isStopped = false;

  bool setDestination(Vec3 d);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  void resetPath() { hasPath_ = false; }
  Vec3 velocity() const;
  // Horizontal distance to the destination (0 without a path).
  float remainingDistance() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // One steering step (called by the physics system's update).
  void advance(float dt, class PhysicsSystem& ps);
  bool registered = false;

 private:
  Vec3 destination_;
  Vec3 velocity_;
  bool hasPath_ = false;
};

}  // namespace ft
