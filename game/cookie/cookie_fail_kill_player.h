// Cookie_Fail_Kill_Player: the execution that ends a lost cookie round. It sits on the
// round manager's Kill_Player_Function_Obj, which the failure hand-over activates 0.7 s
// after the failure was requested. From its enabling on:
//   2.0 s  the muzzle flash and the shot;  2.2 s  the fall clip "Armature|puddle_fall"
//   and the blood;  2.3 s  GameOver() on the round manager (the fail dialog follows 1 s
//   later).
// Each frame while it is active the camera glides toward Target_Cam_POS: position and
// each Euler angle (as the engine reports them, 0..360) close the fraction
// t = 1.2 x frame time (at most 1) of what is left. The angles are interpolated as three
// numbers, so from 350 to 10 degrees the camera turns the long way, through 180.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Animation;
class AudioSource;
class ParticleSystem;
class TypeRegistry;

class Cookie_Fail_Kill_Player : public Behaviour {
 public:
  Ref<GameObject> Main_Cam;
  Ref<GameObject> Target_Cam_POS;
  Ref<GameObject> Muzzel_Effect_Obj;  // carries the flash's ParticleSystem
  Ref<Animation> PlayerAnim;
  Ref<AudioSource> Shoot_sound;
  Ref<ParticleSystem> Blood_Particle;  // optional

  void OnEnable() override;
  void Update() override;

 private:
  Routine waitfor_Kill();
};

void registerCookieFailKillPlayer(TypeRegistry& r);

}  // namespace ft
