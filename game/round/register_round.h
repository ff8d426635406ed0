// Registering a round manager: each mini-game registers its own class, next to it,
// with the shared fields and operations written once here.
//
//   auto b = registerRoundManager<Cookie_Game_Manager>(r, "Cookie_Game_Manager");
//   registerClockedRoundFields(b);
//   b.field("Break_Target", &Cookie_Game_Manager::Break_Target);
//
// Rules: the fields every round manager has (dialogs, home screen, level text and
// table, win sound, the round flags and clock) and the button operations come from
// registerRoundManager; a clocked round adds its clock labels and sounds with
// registerClockedRoundFields; anything else a class wires is added by the class.
#pragma once

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/transform.h"
#include "round/round_manager.h"
#include "ui/graphics.h"
#include "ui/text_mesh.h"

namespace ft {

template <class T>
TypeBuilder<T> registerRoundManager(TypeRegistry& r, std::string name) {
  static_assert(std::is_base_of_v<RoundManager, T>);
  using RM = RoundManager;
  constexpr Need kReq = Need::Required;
  auto b = r.add<T>(std::move(name));
  b.field("IS_GAME_RUNNING", &RM::IS_GAME_RUNNING)
      .field("IS_SkipLVL", &RM::IS_SkipLVL)
      .field("timeValue", &RM::timeValue)
      .field("LevelTime", &RM::LevelTime)
      .field("LVL_NO_TXT", &RM::LVL_NO_TXT)
      .field("HomeScreen_Pannel", &RM::HomeScreen_Pannel, kReq)
      .field("Exit_Dialog", &RM::Exit_Dialog, kReq)
      .field("RateUs_Dialog", &RM::RateUs_Dialog, kReq)
      .field("Lvl_Fail_Dialog", &RM::Lvl_Fail_Dialog)
      .field("LVL_Compl_Dialog", &RM::LVL_Compl_Dialog)
      .field("LvL_Win_sound", &RM::LvL_Win_sound, kReq);
  b.op("GameOver", &RM::GameOver)
      .op("LVL_Complete", &RM::LVL_Complete)
      .op("Restart_BT", &RM::Restart_BT)
      .op("WatchVideo_To_Skip_Lvl", &RM::WatchVideo_To_Skip_Lvl)
      .op("SKIP_LEVEL_BTN", &RM::SKIP_LEVEL_BTN)
      .op("BT_QUIT_YES", &RM::BT_QUIT_YES);
  return b;
}

// The screen clock that turns red, its in-world copy, the clock sounds and the panel
// shown while the round runs.
template <class T>
void registerClockedRoundFields(TypeBuilder<T>& b) {
  static_assert(std::is_base_of_v<ClockedRoundManager, T>);
  using CR = ClockedRoundManager;
  b.field("Gameplay_Pannel", &CR::Gameplay_Pannel)
      .field("Timer_TXT", &CR::Timer_TXT, Need::Required)
      .field("Clock_sound", &CR::Clock_sound)
      .field("ClockFAST_sound", &CR::ClockFAST_sound, Need::Required)
      .field("Over_Dialog_sound", &CR::Over_Dialog_sound)
      .field("IS_FastClock", &CR::IS_FastClock);
}

}  // namespace ft
