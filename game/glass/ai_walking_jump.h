// AI_Walking_Jump: a scripted bridge bot. Launched by the UI's bot launcher, it runs
// straight ahead along its own forward axis; a jump volume (AI_Jump_Trigger) on its
// path hands it a landing spot on the next row and an upward push, and it glides to
// the spot; on a panel's volume ("TriggerZone") it pauses 1 s + 2 or 3 s and runs on.
// It moves only while the glass round runs; a bot that breaks a panel (GlassBreaker
// sets IS_Win) or reaches the finish is done and no longer moves by itself.
//
//   bot: tag "Bot", Rigidbody, a collider, Animator (BotAnimator), AI_Walking_Jump,
//   GlassBreaker. The death trigger removes it; the finish logs "Bot finish".
//
// Rules: gliding moves the position the fraction zSpeed x dt (clamped to 0..1) of the
// way to the spot each frame; running moves way x zSpeed x dt along local z. A bot
// already pausing does not start a second pause.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {
class Animator;
class Transform;
class TypeRegistry;
}  // namespace ft

namespace ft::glass {

class AI_Walking_Jump : public Behaviour {
 public:
  Ref<Transform> Target1;
  Ref<Animator> BotAnimator;
  bool IS_Run = false;
  float zSpeed = 1;
  float way = 1;
  bool IS_Win = false;
  bool CALL_Wait = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& c) override;

  void Run_AI_Anim();
  Routine WaitFor_Run();
};

void registerAIWalkingJump(TypeRegistry& r);

}  // namespace ft::glass
