/*
 * Turns the runner's flags into clips, the death check and the two endings. The stick sets
 * isWalking, the triggers set isInDeathZone, and Update combines them with the round's static
 * light and clock flags. A death, by rule or by blade, sets isDying and starts one shared fall
 * routine that ends in GameOver(); a win goes straight to LVL_Complete(). Both endings make the
 * body kinematic and switch the joystick off.
 */
#include "redlight/player_movement.h"

#include "anim/animation.h"
#include "anim/animator.h"
#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/world.h"
#include "fx/particle_system.h"
#include "physics/rigidbody.h"
#include "redlight/fall_pose.h"
#include "redlight/game_manager.h"
#include "redlight/runner_clips.h"
#include "ui/joystick.h"

namespace ft {

void PlayerMovement::Start() {
  isDying = false;
  isInDeathZone = false;
  is_Win = false;
}

void PlayerMovement::Update() {
  // Once dying, the walk, idle and win clips are no longer played, so they can't replace the fall
  // clip, and the death rule can't start a second routine.
  if (isDying) return;
  isMoving = isWalking;
  if (anim) anim->setBool("isWalking", isWalking);
  if (Anim_Obj) {
    if (isWalking) {
      Anim_Obj->setSpeed(clips::kRun, clips::kRunSpeed);
      Anim_Obj->play(clips::kRun);
    } else {
      Anim_Obj->play(is_Win ? clips::kWin : clips::kIdle);
    }
  }
  // Time running out kills even a runner standing still, while red light needs movement; both need
  // the death zone. If both hold in one frame, the cause noted is RedLight.
  if (((GameManager::headTime && isMoving) || GameManager::headTimeFinish) && isInDeathZone) {
    if (GameManager* gm = GameManager::instance.get())
      gm->noteFailCause(GameManager::headTime && isMoving ? FailCause::RedLight
                                                          : FailCause::TimeOut);
    isDying = true;
    if (anim) anim->setBool("isDying", true);
    startRoutine(Wait_For_Player_Fall_Down());
  }
}

void PlayerMovement::OnTriggerEnter(const Contact& c) {
  // Any other trigger clears the flag: entering the finish line from the field ends it.
  isInDeathZone = c.other && deathZone && c.other == deathZone.get();
}

void PlayerMovement::OnTriggerExit(const Contact& c) {
  // Leaving some other trigger must not clear the flag while the runner is still in the field.
  if (c.other && deathZone && c.other == deathZone.get()) isInDeathZone = false;
}

// The blade kills whatever the light or zone. The isDying test keeps a repeated hit, or one during
// a fall, from starting the routine again.
void PlayerMovement::Cutter_Death() {
  if (isDying) return;
  if (GameManager* gm = GameManager::instance.get()) gm->noteFailCause(FailCause::Blade);
  isDying = true;
  startRoutine(Wait_For_Player_Fall_Down());
}

Routine PlayerMovement::Wait_For_Player_Fall_Down() {
  // isDying is already set during both waits, so the outcome is fixed before the shot is heard.
  // Outcome_Stage times its flash and pool to these same 0.3 s steps, so they must change
  // together.
  co_await wait(0.3);
  if (GameManager* gm = GameManager::instance.get()) gm->Shoot_Enemy();
  if (shoot) shoot->play();
  co_await wait(0.3);
  if (Anim_Obj) {
    Anim_Obj->play(clips::kFall);
    // The body is laid at the runner's own position, read now, after the waits.
    layBody(Anim_Obj->transform(), transform().position());
  }
  if (Blood_Particle) Blood_Particle->play();
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(true);
  switchJoystickOff();
  // Comes last, once the cause is noted and the stick is off.
  if (GameManager* gm = GameManager::instance.get()) gm->GameOver();
}

void PlayerMovement::switchJoystickOff() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->JoyStic_Obj) return;
  // Disabling the stick releases a held one: its axes return to 0 and the runner stops.
  if (auto* stick = gm->JoyStic_Obj->getComponentInChildren<Joystick>(true))
    stick->setEnabled(false);
}

// It does not test isDying, so a win can arrive during the fall routine. is_Win makes Update
// choose the win clip, but only once isWalking is false, which the released stick brings about.
void PlayerMovement::P_Dance_LVL_Comp() {
  is_Win = true;
  if (Anim_Obj) Anim_Obj->gameObject().transform().setEulerAngles({0, 180, 0});
  if (anim) anim->gameObject().transform().setEulerAngles({0, 0, 0});
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(true);
  switchJoystickOff();
  if (anim) anim->setBool("isJumping", true);
  if (GameManager* gm = GameManager::instance.get()) gm->LVL_Complete();
}

void registerPlayerMovement(TypeRegistry& r) {
  // Scene data binds to these strings, such as the joystick's "PlayerMovement.Walk_Start", so
  // renaming one breaks the scenes that use it. The private references are reachable here through
  // the friend declaration.
  r.add<PlayerMovement>("PlayerMovement")
      .field("anim", &PlayerMovement::anim, Need::Required)
      .field("Anim_Obj", &PlayerMovement::Anim_Obj, Need::Required)
      .field("isWalking", &PlayerMovement::isWalking)
      .field("isMoving", &PlayerMovement::isMoving)
      .field("isDying", &PlayerMovement::isDying)
      .field("isInDeathZone", &PlayerMovement::isInDeathZone)
      .field("is_Win", &PlayerMovement::is_Win)
      .field("shoot", &PlayerMovement::shoot, Need::Required)
      .field("deathZone", &PlayerMovement::deathZone, Need::Required)
      .field("Blood_Particle", &PlayerMovement::Blood_Particle)
      .op("Walk_Start", &PlayerMovement::Walk_Start)
      .op("Walk_Stop", &PlayerMovement::Walk_Stop)
      .op("Cutter_Death", &PlayerMovement::Cutter_Death)
      .op("P_Dance_LVL_Comp", &PlayerMovement::P_Dance_LVL_Comp);
}

}  // namespace ft
