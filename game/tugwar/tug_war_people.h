// TugWarPeople: one member of a tug-of-war team, hanging on the rope (its parent) and
// standing on its team's platform as a dynamic body under extra gravity. It holds its
// starting pose on the home screen and animates while the round runs. After the
// outcome the losing team walks forward into the gap, the winning team freezes.
// Entering the "DeathTrigger" volume in the gap makes it let go and fall: a "Player"
// member falling loses the round, a "Bot" member wins it. Landing on "DestroyCollide"
// at the bottom ends its fall: landing clip, kinematic, collider off, its effect.
//
// Scene needs on the member: Rigidbody, BoxCollider, AudioSource (its cry), an
// Animation with the fall and landing clips, a ParticleSystem on it or a child; it
// faces the gap, since the drag moves it along its own forward axis.
#pragma once

#include "core/component.h"

namespace ft {

class Animation;
class TypeRegistry;

class TugWarPeople : public Behaviour {
 public:
  static constexpr float kExtraGravity = 7;  // times the world's gravity, on top of it
  static constexpr float kDragSpeed = 100;   // units of its parent's space per second
  static constexpr float kPoseSeconds = 0.2f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnCollisionEnter(const Contact& c) override;

  // True while the member is in play: neither fallen nor frozen.
  bool inPlay() const { return IS_Run; }

 private:
  Routine Delay_Stop_Anim();
  Animation* clips() const;
  void setClipsOn(bool on);

  bool IS_Run = false;
};

void registerTugWarPeople(TypeRegistry& r);

}  // namespace ft
