#include "tugwar/tugwar_game_manager.h"

#include "anim/animation.h"
#include "audio/audio_source.h"

namespace ft {

void TugWar_GameManager::onSceneStartBegin() {
  // Cleared with the shared round flags, before the level is read.
  IS_LOOSE = false;
  IS_WIN = false;
}

void TugWar_GameManager::onRoundEnd(bool won) {
  if (TugWar_Group_Sound) TugWar_Group_Sound->stop();
  if (won)
    IS_WIN = true;
  else
    IS_LOOSE = true;
  if (Blade_Swipe_Anim) Blade_Swipe_Anim->play();
}

}  // namespace ft
