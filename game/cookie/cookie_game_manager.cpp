#include "cookie/cookie_game_manager.h"

#include <algorithm>

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "core/random.h"
#include "core/world.h"
#include "round/register_round.h"
#include "view/camera.h"

namespace ft {

namespace {
constexpr float kStartFieldOfView = 75;
constexpr float kRoundFieldOfView = 60;
constexpr float kFieldOfViewEase = 3;  // per second of game time
}  // namespace

Camera* Cookie_Game_Manager::camera() const {
  return Main_Cam_Obj ? Main_Cam_Obj->getComponent<Camera>() : nullptr;
}

void Cookie_Game_Manager::onSceneStartEnd() {
  if (Camera* cam = camera()) cam->fieldOfView = kStartFieldOfView;
}

void Cookie_Game_Manager::BT_Select_Cookie() {
  if (All_Cookie_Obj.empty()) return;
  const int pick = Random::range(0, static_cast<int>(All_Cookie_Obj.size()));
  selected_ = All_Cookie_Obj[static_cast<size_t>(pick)];
  if (selected_) selected_->SetActive(true);  // its Count_Child_Object sets Break_Target
  if (HomeScreen_Pannel) HomeScreen_Pannel->SetActive(false);
  if (Gameplay_Pannel) Gameplay_Pannel->SetActive(true);
  IS_GAME_RUNNING = true;
  startRoutine(Wait_Clock_Sound());
}

void Cookie_Game_Manager::beforeClockStep() {
  if (!IS_GAME_RUNNING) return;
  // Before the clock step: the last piece broken in the frame the clock runs out wins.
  if (Current_Break >= Break_Target && !IS_Kill_Player) LVL_Complete();
}

void Cookie_Game_Manager::afterClockStep() {
  if (!IS_GAME_RUNNING) return;  // also after a win in this frame's check
  Camera* cam = camera();
  if (!cam) return;
  const float t = std::clamp(kFieldOfViewEase * Time::deltaTime(), 0.0f, 1.0f);
  cam->fieldOfView += (kRoundFieldOfView - cam->fieldOfView) * t;
}

void Cookie_Game_Manager::onKillAnimDone() {
  for (const Ref<GameObject>& c : All_Cookie_Obj)
    if (c) c->SetActive(false);
  if (Player_Sad_Sound) Player_Sad_Sound->play();
  if (Kill_Player_Function_Obj) Kill_Player_Function_Obj->SetActive(true);
}

void registerCookieGameManager(TypeRegistry& r) {
  using CG = Cookie_Game_Manager;
  constexpr Need kReq = Need::Required;
  auto b = registerRoundManager<CG>(r, "Cookie_Game_Manager");
  registerClockedRoundFields(b);
  // The camera, the crumb template and the break sound are the scene's to set; a
  // scene without them still plays (no zoom, no crumbs, no sound).
  b.field("Main_Cam_Obj", &CG::Main_Cam_Obj)
      .field("All_Cookie_Obj", &CG::All_Cookie_Obj, kReq)
      .field("Break_Particle_Obj", &CG::Break_Particle_Obj)
      .field("Break_Target", &CG::Break_Target)
      .field("Current_Break", &CG::Current_Break)
      .field("Gameover_sound", &CG::Gameover_sound, kReq)
      .field("CookieBreak_sound", &CG::CookieBreak_sound)
      .field("Player_Sad_Sound", &CG::Player_Sad_Sound)
      .field("IS_Kill_Player", &CG::IS_Kill_Player)
      .field("Kill_Player_Function_Obj", &CG::Kill_Player_Function_Obj, kReq);
  b.op("BT_Select_Cookie", &CG::BT_Select_Cookie)
      .op("Kill_Player_Anim_Call", &CG::Kill_Player_Anim_Call);
}

}  // namespace ft
