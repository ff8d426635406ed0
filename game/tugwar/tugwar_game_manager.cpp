/*
 * Adds the tug of war's own start and end to the shared round lifecycle. It calls none of the
 * teams, the meter or the camera: they poll its flags through the static instance and react in
 * their own updates.
 */
#include "tugwar/tugwar_game_manager.h"

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "core/game_object.h"
#include "round/register_round.h"

namespace ft {

// An outcome flag left set would drag or freeze the teams and move the camera before the new round
// began.
void TugWar_GameManager::onSceneStartBegin() {
  // Cleared with the shared round flags, before the level is read.
  IS_LOOSE = false;
  IS_WIN = false;
}

void TugWar_GameManager::BT_TAP_TO_Start() {
  if (HomeScreen_Pannel) HomeScreen_Pannel->SetActive(false);
  if (Gameplay_Pannel) Gameplay_Pannel->SetActive(true);
  // This flag lets taps count, the meter tick and the members' clips run.
  IS_GAME_RUNNING = true;
  startRoutine(Wait_Clock_Sound());
  startRoutine(Info_Object_Delay());
  if (TugWar_Group_Sound) TugWar_Group_Sound->play();
}

Routine TugWar_GameManager::Info_Object_Delay() {
  co_await wait(3);
  if (Info_Object) Info_Object->SetActive(false);
}

void TugWar_GameManager::onRoundEnd(bool won) {
  if (TugWar_Group_Sound) TugWar_Group_Sound->stop();
  if (won)
    IS_WIN = true;
  else
    IS_LOOSE = true;
  if (Blade_Swipe_Anim) Blade_Swipe_Anim->play();
}

// All fields go through one builder: the shared round fields first, then this game's own.
void registerTugWarGameManager(TypeRegistry& r) {
  using TG = TugWar_GameManager;
  auto b = registerRoundManager<TG>(r, "TugWar_GameManager");
  registerClockedRoundFields(b);
  b.field("Info_Object", &TG::Info_Object)
      .field("IS_LOOSE", &TG::IS_LOOSE)
      .field("IS_WIN", &TG::IS_WIN)
      .field("Envi_Timer_TXT", &TG::Envi_Timer_TXT)
      .field("TugWar_Group_Sound", &TG::TugWar_Group_Sound)
      .field("Blade_Swipe_Anim", &TG::Blade_Swipe_Anim);
  b.op("BT_TAP_TO_Start", &TG::BT_TAP_TO_Start);
}

}  // namespace ft
