// Glass_GameManager: the round manager of the glass bridge. The shared round
// lifecycle is RoundManager's; its loss plays FallDown_sound at once, and the fail
// dialog hides the jumper.
//
//   Glass_GameManager::instance->GameOver();     // the jumper fell into the death trigger
#pragma once

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class Glass_GameManager : public ClockedRoundManager {
 public:
  static inline Ref<Glass_GameManager> instance;

  Ref<GameObject> player_Obj;  // optional; hidden with the fail dialog
  int Break_Target = 50;
  int Current_Break = 0;
  Ref<AudioSource> FallDown_sound;  // required

  Glass_GameManager() : ClockedRoundManager(kGlassRoundRules) {}
  void Awake() override { instance = this; }

  // Nothing in the glass scene calls it; if called, it only freezes the clock.
  using RoundManager::Kill_Player_Anim_Call;

 protected:
  void onGameOverBegin() override;
  void onFailDialogShown() override;
};

void registerGlassGameManager(TypeRegistry& r);

}  // namespace ft
