// GlassBreaker: on a body that can land on the bridge (the jumper, the scripted bots).
// Each contact with a panel damps the body's speed to the panel's SlowdownCoefficient
// of its speed before that step, and breaks the panel when the landing passes its
// thresholds; a break stops the body's own behaviour (the jumper takes no more
// commands, a bot stops) and plays the round's fall sound.
//
//   body: Rigidbody, a collider, GlassBreaker, and Player (tag "Player") or
//   AI_Walking_Jump (tag "Bot") on the same object; any other tag changes no flags.
//
// Rules: v = the contact's relative speed; the panel breaks when BreakByVelocity and
// v >= BreakVelocity, or else when BreakByImpulse and v x mass >= BreakImpulse.
#pragma once

#include "core/component.h"
#include "core/math.h"
#include "core/ref.h"

namespace ft {
class Rigidbody;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

class BreakGlass;

class GlassBreaker : public Behaviour {
 public:
  Vec3 vel;
  Ref<BreakGlass> g;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Contact& c) override;

 private:
  Ref<Rigidbody> rb_;
};

void registerGlassBreaker(TypeRegistry& r);

}  // namespace ft::glass
