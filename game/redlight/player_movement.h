// PlayerMovement: the player's runner in the red-light run. It keeps the runner's
// state (holding the stick, dying, inside the field, won), plays its clips, applies
// the death rule each frame and runs the death and win sequences.
//
//   Joystick "Joystick": onPressCalls  = {"PlayerMovement.Walk_Start"}
//                        onReleaseCalls = {"PlayerMovement.Walk_Stop"}
//   Finish_LineCheck calls P_Dance_LVL_Comp(); Cutter_Detection_Check calls Cutter_Death().
//
// Rules: holding the stick counts as moving, whether or not the runner gets anywhere.
// A runner holding the stick inside the death zone during a stop phase, or standing in
// it when the clock runs out, is shot: 0.3 s later the shot (muzzle flash and counter),
// 0.3 s after that the fall, the joystick off and GameOver(). Every call into the round
// manager is skipped while GameManager::instance is not alive.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Animation;
class Animator;
class AudioSource;
class ParticleSystem;
class TypeRegistry;

class PlayerMovement : public Behaviour {
 public:
  Ref<Animation> Anim_Obj;
  bool isWalking = false;
  bool isMoving = false;
  bool isDying = false;
  bool isInDeathZone = false;
  bool is_Win = false;
  Ref<ParticleSystem> Blood_Particle;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnTriggerExit(const Contact& c) override;

  void Walk_Start() { isWalking = true; }
  void Walk_Stop() { isWalking = false; }
  void Cutter_Death();
  void P_Dance_LVL_Comp();

 private:
  Routine Wait_For_Player_Fall_Down();
  void switchJoystickOff();

  Ref<Animator> anim;
  Ref<AudioSource> shoot;
  Ref<GameObject> deathZone;

  friend void registerPlayerMovement(TypeRegistry& r);
};

void registerPlayerMovement(TypeRegistry& r);

}  // namespace ft
