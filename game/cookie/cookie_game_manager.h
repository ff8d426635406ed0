// Cookie_Game_Manager: the round manager of the cookie round. The shared round
// lifecycle is RoundManager's; this class adds the cookie's own steps:
// - scene start: the main camera's field of view is set to 75; no cookie shows yet;
// - BT_Select_Cookie (the home screen's start control): one cookie of All_Cookie_Obj
//   at random is shown (its Count_Child_Object sets Break_Target), the home screen
//   gives way to Gameplay_Pannel, the round runs and the clock ticks;
// - each running frame: the win check (Current_Break reached Break_Target and no
//   failure requested) comes before the clock step, so a target reached in the frame
//   the clock runs out wins; then the camera closes in toward 60 degrees;
// - a time-out or a wrong tap goes through the failure hand-over Kill_Player_Anim_Call():
//   the clock stops, and 0.7 s later the cookies vanish and Kill_Player_Function_Obj's
//   execution (Cookie_Fail_Kill_Player) runs, which ends in GameOver().
//
//   Cookie_Game_Manager::instance->Kill_Player_Anim_Call();   // the "Cookie" piece was tapped
#pragma once

#include <vector>

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class Camera;

class Cookie_Game_Manager : public ClockedRoundManager {
 public:
  static inline Ref<Cookie_Game_Manager> instance;

  Ref<GameObject> Main_Cam_Obj;  // carries the main camera
  std::vector<Ref<GameObject>> All_Cookie_Obj;
  Ref<GameObject> Break_Particle_Obj;  // crumb effect template
  int Break_Target = 50;
  int Current_Break = 0;
  Ref<AudioSource> CookieBreak_sound;
  Ref<AudioSource> Player_Sad_Sound;         // optional
  Ref<GameObject> Kill_Player_Function_Obj;  // required; inactive at scene start

  Cookie_Game_Manager() : ClockedRoundManager(kCookieRoundRules) {}
  void Awake() override { instance = this; }

  // The start control: shows one cookie at random and starts the round.
  void BT_Select_Cookie();

  using RoundManager::Kill_Player_Anim_Call;

  // The cookie shown by BT_Select_Cookie, or null before the start.
  GameObject* selectedCookie() const { return selected_.get(); }

 protected:
  void onSceneStartEnd() override;
  void beforeClockStep() override;
  void afterClockStep() override;
  void onKillAnimDone() override;

 private:
  Camera* camera() const;
  Ref<GameObject> selected_;
};

void registerCookieGameManager(TypeRegistry& r);

}  // namespace ft
