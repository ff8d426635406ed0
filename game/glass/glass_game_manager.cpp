#include "glass/glass_game_manager.h"

#include "audio/audio_source.h"
#include "core/game_object.h"

namespace ft {

void Glass_GameManager::onGameOverBegin() {
  if (FallDown_sound && !FallDown_sound->isPlaying()) FallDown_sound->play();
}

void Glass_GameManager::onFailDialogShown() {
  if (player_Obj) player_Obj->SetActive(false);
}

}  // namespace ft
