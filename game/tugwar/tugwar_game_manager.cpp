#include "tugwar/tugwar_game_manager.h"

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "round/register_round.h"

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

void registerTugWarGameManager(TypeRegistry& r) {
  using TG = TugWar_GameManager;
  auto b = registerRoundManager<TG>(r, "TugWar_GameManager");
  registerClockedRoundFields(b);
  b.field("IS_LOOSE", &TG::IS_LOOSE)
      .field("IS_WIN", &TG::IS_WIN)
      .field("Envi_Timer_TXT", &TG::Envi_Timer_TXT)
      .field("TugWar_Group_Sound", &TG::TugWar_Group_Sound)
      .field("Blade_Swipe_Anim", &TG::Blade_Swipe_Anim);
}

}  // namespace ft
