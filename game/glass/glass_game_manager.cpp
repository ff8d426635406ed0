/*
 * These are the glass scene's additions to the shared round lifecycle: the start button hands over
 * to the countdown, and the overridden hooks add the break goal, the fall sound and the hiding of
 * the jumper.
 */
#include "glass/glass_game_manager.h"

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "glass/glass_ui.h"
#include "round/register_round.h"

namespace ft {

void Glass_GameManager::BT_TAP_TO_Start() {
  // The countdown runs as a routine of the UI behaviour, and the panels swap without waiting for
  // it. With no UI on this object they still swap, but no countdown starts.
  if (auto* ui = gameObject().getComponent<glass::UI>()) ui->startRoutine(ui->StartGame());
  if (HomeScreen_Pannel) HomeScreen_Pannel->SetActive(false);
  if (Gameplay_Pannel) Gameplay_Pannel->SetActive(true);
}

void Glass_GameManager::beforeClockStep() {
  // LVL_Complete ends the round, so the clock step after this hook no longer runs.
  if (IS_GAME_RUNNING && Current_Break >= Break_Target && !IS_Kill_Player) LVL_Complete();
}

void Glass_GameManager::onGameOverBegin() {
  // GlassBreaker starts this same sound when a panel breaks; the check keeps a fall that ends in
  // the death trigger from restarting it midway.
  if (FallDown_sound && !FallDown_sound->isPlaying()) FallDown_sound->play();
}

void Glass_GameManager::onFailDialogShown() {
  if (player_Obj) player_Obj->SetActive(false);
}

void registerGlassGameManager(TypeRegistry& r) {
  using GG = Glass_GameManager;
  auto b = registerRoundManager<GG>(r, "Glass_GameManager");
  registerClockedRoundFields(b);
  b.field("player_Obj", &GG::player_Obj)
      .field("Break_Target", &GG::Break_Target)
      .field("Current_Break", &GG::Current_Break)
      .field("Envi_Timer_TXT", &GG::Envi_Timer_TXT)
      .field("FallDown_sound", &GG::FallDown_sound, Need::Required)
      .field("TapTo_Move_Sound", &GG::TapTo_Move_Sound)
      .field("IS_Kill_Player", &GG::IS_Kill_Player);
  b.op("Kill_Player_Anim_Call", &GG::Kill_Player_Anim_Call)
      .op("BT_TAP_TO_Start", &GG::BT_TAP_TO_Start);
}

}  // namespace ft
