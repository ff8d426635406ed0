// TugWar_GameManager: the round manager of the tug of war. The shared round
// lifecycle is RoundManager's; the start control shows the in-round panel, starts the
// clock sound and the crowd and hides the info hint 3 s later; the end of a round,
// won or lost, stops the crowd, plays the blade clip and sets IS_WIN or IS_LOOSE,
// which the teams read.
//
//   if (TugWar_GameManager::instance && TugWar_GameManager::instance->IS_LOOSE) ...
#pragma once

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class Animation;

class TugWar_GameManager : public ClockedRoundManager {
 public:
  static inline Ref<TugWar_GameManager> instance;

  Ref<GameObject> Info_Object;  // optional; hidden 3 s after the start control
  bool IS_LOOSE = false;
  bool IS_WIN = false;
  Ref<AudioSource> TugWar_Group_Sound;  // optional
  Ref<Animation> Blade_Swipe_Anim;      // optional; plays its default clip at the end

  TugWar_GameManager() : ClockedRoundManager(kTugWarRoundRules) {}
  void Awake() override { instance = this; }

  // The home screen's start control.
  void BT_TAP_TO_Start();

 protected:
  void onSceneStartBegin() override;
  void onRoundEnd(bool won) override;

 private:
  Routine Info_Object_Delay();
};

void registerTugWarGameManager(TypeRegistry& r);

}  // namespace ft
