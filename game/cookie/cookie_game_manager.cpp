#include "cookie/cookie_game_manager.h"

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "round/register_round.h"

namespace ft {

void Cookie_Game_Manager::onKillAnimDone() {
  for (const Ref<GameObject>& c : All_Cookie_Obj)
    if (c) c->SetActive(false);
  if (Player_Sad_Sound) Player_Sad_Sound->play();
  if (Kill_Player_Function_Obj) Kill_Player_Function_Obj->SetActive(true);
}

void registerCookieGameManager(TypeRegistry& r) {
  using CG = Cookie_Game_Manager;
  auto b = registerRoundManager<CG>(r, "Cookie_Game_Manager");
  registerClockedRoundFields(b);
  b.field("All_Cookie_Obj", &CG::All_Cookie_Obj)
      .field("Break_Target", &CG::Break_Target)
      .field("Current_Break", &CG::Current_Break)
      .field("Gameover_sound", &CG::Gameover_sound, Need::Required)
      .field("Player_Sad_Sound", &CG::Player_Sad_Sound)
      .field("IS_Kill_Player", &CG::IS_Kill_Player)
      .field("Kill_Player_Function_Obj", &CG::Kill_Player_Function_Obj, Need::Required);
  b.op("Kill_Player_Anim_Call", &CG::Kill_Player_Anim_Call);
}

}  // namespace ft
