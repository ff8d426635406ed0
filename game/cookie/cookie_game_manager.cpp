#include "cookie/cookie_game_manager.h"

#include "audio/audio_source.h"
#include "core/game_object.h"

namespace ft {

void Cookie_Game_Manager::onKillAnimDone() {
  for (const Ref<GameObject>& c : All_Cookie_Obj)
    if (c) c->SetActive(false);
  if (Player_Sad_Sound) Player_Sad_Sound->play();
  if (Kill_Player_Function_Obj) Kill_Player_Function_Obj->SetActive(true);
}

}  // namespace ft
