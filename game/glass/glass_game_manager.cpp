#include "glass/glass_game_manager.h"

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "round/register_round.h"

namespace ft {

void Glass_GameManager::onGameOverBegin() {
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
      .field("IS_Kill_Player", &GG::IS_Kill_Player);
  b.op("Kill_Player_Anim_Call", &GG::Kill_Player_Anim_Call);
}

}  // namespace ft
