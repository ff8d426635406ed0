// Cookie_Game_Manager: the round manager of the cookie round. The shared round
// lifecycle is RoundManager's; a time-out or a wrong tap goes through the failure
// hand-over Kill_Player_Anim_Call(): the clock stops, and 0.7 s later the cookies
// vanish and Kill_Player_Function_Obj's execution runs, which ends in GameOver().
//
//   Cookie_Game_Manager::instance->Kill_Player_Anim_Call();   // the "Cookie" piece was tapped
#pragma once

#include <vector>

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class Cookie_Game_Manager : public ClockedRoundManager {
 public:
  static inline Ref<Cookie_Game_Manager> instance;

  std::vector<Ref<GameObject>> All_Cookie_Obj;
  int Break_Target = 50;
  int Current_Break = 0;
  Ref<AudioSource> Player_Sad_Sound;         // optional
  Ref<GameObject> Kill_Player_Function_Obj;  // required; inactive at scene start

  Cookie_Game_Manager() : ClockedRoundManager(kCookieRoundRules) {}
  void Awake() override { instance = this; }

  using RoundManager::Kill_Player_Anim_Call;

 protected:
  void onKillAnimDone() override;
};

void registerCookieGameManager(TypeRegistry& r);

}  // namespace ft
