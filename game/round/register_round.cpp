// Schemas of the four round managers: fields in each class's declaration order (the
// scene data wires them by these names) and the operations buttons call by name.
#include "anim/animation.h"
#include "audio/audio_source.h"
#include "cookie/cookie_game_manager.h"
#include "core/reflect.h"
#include "core/transform.h"
#include "glass/glass_game_manager.h"
#include "redlight/game_manager.h"
#include "round/round_manager.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/graphics.h"
#include "ui/text_mesh.h"

namespace ft {

namespace {

// Short name for the marker on references a scene has to supply; the lists below leave it off
// where a reference may be missing.
constexpr Need kReq = Need::Required;

// Adds the button operations inherited from RoundManager, so T must derive from it. The builder
// comes in by non-const reference, so callers have to keep the result of r.add in a variable; a
// temporary would not bind.
template <class T>
void sharedOps(TypeBuilder<T>& b) {
  // Buttons reach these by the quoted text, which has to match the calls stored in scene data.
  // RoundAutoplay::pressOn also searches a dialog's buttons for "Restart_BT". A C++ method can be
  // renamed as long as its string stays.
  b.op("GameOver", &RoundManager::GameOver)
      .op("LVL_Complete", &RoundManager::LVL_Complete)
      .op("Restart_BT", &RoundManager::Restart_BT)
      .op("WatchVideo_To_Skip_Lvl", &RoundManager::WatchVideo_To_Skip_Lvl)
      .op("SKIP_LEVEL_BTN", &RoundManager::SKIP_LEVEL_BTN)
      .op("BT_QUIT_YES", &RoundManager::BT_QUIT_YES);
}

}  // namespace

// Builds four separate schemas, each through its own builder. The class in front of a member shows
// how it is reached: RM for what the managers share, ClockedRoundManager for the clock labels, and
// the concrete class for what belongs to one game.
void registerRoundManagers(TypeRegistry& r) {
  using RM = RoundManager;

  // The doll round's own references are tested before use (fixtures without a doll
  // still run the shared lifecycle), so only the shared ones are required here.
  using GM = GameManager;
  // The quoted type name is what scene data gives as "type", so it has to stay the same even if
  // the class is renamed.
  auto doll = r.add<GameManager>("GameManager");
  // These two are static members: one value serves the whole class, not one per object, so they go
  // through staticField instead of field.
  doll.staticField("headTime", &GM::headTime).staticField("headTimeFinish", &GM::headTimeFinish);
  // Of the members reached through GM, timeText and dollSing are required; the others may be left
  // out of a scene. Timer_TXT is also optional here, while the other three managers require
  // theirs, which comes from ClockedRoundManager.
  doll.field("minutes", &GM::minutes)
      .field("timeValue", &RM::timeValue)
      .field("Head", &GM::Head)
      .field("timeText", &GM::timeText, kReq)
      .field("dollSing", &GM::dollSing, kReq)
      .field("dollHeadOff", &GM::dollHeadOff)
      .field("dollHeadOn", &GM::dollHeadOn)
      .field("Gameover_sound", &RM::Gameover_sound, kReq)
      .field("LvL_Win_sound", &RM::LvL_Win_sound, kReq)
      .field("Bot", &GM::Bot)
      .field("AI_Spawn_POS", &GM::AI_Spawn_POS)
      .field("Lvl_Fail_Dialog", &RM::Lvl_Fail_Dialog)
      .field("LVL_Compl_Dialog", &RM::LVL_Compl_Dialog)
      .field("JoyStic_Obj", &GM::JoyStic_Obj)
      .field("Tutorial_Obj", &GM::Tutorial_Obj)
      .field("Exit_Dialog", &RM::Exit_Dialog, kReq)
      .field("RateUs_Dialog", &RM::RateUs_Dialog, kReq)
      .field("HomeScreen_Pannel", &RM::HomeScreen_Pannel, kReq)
      .field("Timer_TXT", &GM::Timer_TXT)
      .field("GreenLight_Obj", &GM::GreenLight_Obj)
      .field("RedLight_Obj", &GM::RedLight_Obj)
      .field("GreenLight_Obj_UI", &GM::GreenLight_Obj_UI)
      .field("RedLight_Obj_UI", &GM::RedLight_Obj_UI)
      .field("Eye_Lazer_Obj", &GM::Eye_Lazer_Obj)
      .field("IS_GAME_RUNNING", &RM::IS_GAME_RUNNING)
      .field("IS_Lazer", &GM::IS_Lazer)
      .field("IS_SkipLVL", &RM::IS_SkipLVL)
      .field("Rain_Obj", &GM::Rain_Obj)
      .field("Snow_Obj", &GM::Snow_Obj)
      .field("Cutter_Blade_Obj", &GM::Cutter_Blade_Obj)
      .field("Muzzel_Effect_Obj", &GM::Muzzel_Effect_Obj)
      .field("WalkTime", &GM::WalkTime)
      .field("StopTime", &GM::StopTime)
      .field("TEMP_SQ", &GM::TEMP_SQ)
      .field("LevelTime", &RM::LevelTime)
      .field("LVL_NO_TXT", &RM::LVL_NO_TXT)
      .field("Remain_Kill_TXT", &GM::Remain_Kill_TXT)
      .field("Total_Player", &GM::Total_Player);
  // Operations of the doll round alone. They are added directly because sharedOps holds just what
  // all four managers have in common.
  doll.op("Tap_ToStart", &GM::Tap_ToStart).op("Shoot_Enemy", &GM::Shoot_Enemy);
  sharedOps(doll);

  auto cookie = r.add<Cookie_Game_Manager>("Cookie_Game_Manager");
  // Inherited and own fields are mixed, in a different order from the other lists, so sharedOps
  // covers operations and leaves the fields to each manager. A cookie scene must supply
  // ClockFAST_sound and Kill_Player_Function_Obj but may omit Clock_sound.
  cookie.field("Gameplay_Pannel", &RM::Gameplay_Pannel)
      .field("HomeScreen_Pannel", &RM::HomeScreen_Pannel, kReq)
      .field("Exit_Dialog", &RM::Exit_Dialog, kReq)
      .field("Lvl_Fail_Dialog", &RM::Lvl_Fail_Dialog)
      .field("LVL_Compl_Dialog", &RM::LVL_Compl_Dialog)
      .field("RateUs_Dialog", &RM::RateUs_Dialog, kReq)
      .field("All_Cookie_Obj", &Cookie_Game_Manager::All_Cookie_Obj)
      .field("Break_Target", &Cookie_Game_Manager::Break_Target)
      .field("Current_Break", &Cookie_Game_Manager::Current_Break)
      .field("IS_GAME_RUNNING", &RM::IS_GAME_RUNNING)
      .field("timeValue", &RM::timeValue)
      .field("Timer_TXT", &ClockedRoundManager::Timer_TXT, kReq)
      .field("LVL_NO_TXT", &RM::LVL_NO_TXT)
      .field("LevelTime", &RM::LevelTime)
      .field("Gameover_sound", &RM::Gameover_sound, kReq)
      .field("LvL_Win_sound", &RM::LvL_Win_sound, kReq)
      .field("Clock_sound", &RM::Clock_sound)
      .field("ClockFAST_sound", &RM::ClockFAST_sound, kReq)
      .field("Player_Sad_Sound", &Cookie_Game_Manager::Player_Sad_Sound)
      .field("Over_Dialog_sound", &RM::Over_Dialog_sound)
      .field("IS_FastClock", &RM::IS_FastClock)
      .field("IS_Kill_Player", &RM::IS_Kill_Player)
      .field("Kill_Player_Function_Obj", &Cookie_Game_Manager::Kill_Player_Function_Obj, kReq)
      .field("IS_SkipLVL", &RM::IS_SkipLVL);
  sharedOps(cookie);
  // The glass manager registers a method of its own under this same name. The two are separate
  // functions, so changing one leaves the other as it was.
  cookie.op("Kill_Player_Anim_Call", &Cookie_Game_Manager::Kill_Player_Anim_Call);

  auto glass = r.add<Glass_GameManager>("Glass_GameManager");
  // Envi_Timer_TXT is a second, optional clock label beside the required Timer_TXT; the cookie
  // list has no such field. FallDown_sound is required here, and Gameover_sound is not listed, so
  // a glass scene cannot set that one by name.
  glass.field("Gameplay_Pannel", &RM::Gameplay_Pannel)
      .field("HomeScreen_Pannel", &RM::HomeScreen_Pannel, kReq)
      .field("Exit_Dialog", &RM::Exit_Dialog, kReq)
      .field("Lvl_Fail_Dialog", &RM::Lvl_Fail_Dialog)
      .field("LVL_Compl_Dialog", &RM::LVL_Compl_Dialog)
      .field("RateUs_Dialog", &RM::RateUs_Dialog, kReq)
      .field("player_Obj", &Glass_GameManager::player_Obj)
      .field("Break_Target", &Glass_GameManager::Break_Target)
      .field("Current_Break", &Glass_GameManager::Current_Break)
      .field("IS_GAME_RUNNING", &RM::IS_GAME_RUNNING)
      .field("timeValue", &RM::timeValue)
      .field("Timer_TXT", &ClockedRoundManager::Timer_TXT, kReq)
      .field("Envi_Timer_TXT", &ClockedRoundManager::Envi_Timer_TXT)
      .field("LVL_NO_TXT", &RM::LVL_NO_TXT)
      .field("LevelTime", &RM::LevelTime)
      .field("FallDown_sound", &Glass_GameManager::FallDown_sound, kReq)
      .field("LvL_Win_sound", &RM::LvL_Win_sound, kReq)
      .field("Clock_sound", &RM::Clock_sound)
      .field("ClockFAST_sound", &RM::ClockFAST_sound, kReq)
      .field("Over_Dialog_sound", &RM::Over_Dialog_sound)
      .field("IS_FastClock", &RM::IS_FastClock)
      .field("IS_Kill_Player", &RM::IS_Kill_Player)
      .field("IS_SkipLVL", &RM::IS_SkipLVL);
  sharedOps(glass);
  glass.op("Kill_Player_Anim_Call", &Glass_GameManager::Kill_Player_Anim_Call);

  auto tug = r.add<TugWar_GameManager>("TugWar_GameManager");
  // IS_LOOSE and IS_WIN are fields of this manager alone. IS_Kill_Player and Kill_Player_Anim_Call
  // are not registered for it, so scene data copied from the cookie or glass round has nothing to
  // bind those names to.
  tug.field("Gameplay_Pannel", &RM::Gameplay_Pannel)
      .field("HomeScreen_Pannel", &RM::HomeScreen_Pannel, kReq)
      .field("Exit_Dialog", &RM::Exit_Dialog, kReq)
      .field("Lvl_Fail_Dialog", &RM::Lvl_Fail_Dialog)
      .field("LVL_Compl_Dialog", &RM::LVL_Compl_Dialog)
      .field("RateUs_Dialog", &RM::RateUs_Dialog, kReq)
      .field("IS_GAME_RUNNING", &RM::IS_GAME_RUNNING)
      .field("IS_LOOSE", &TugWar_GameManager::IS_LOOSE)
      .field("IS_WIN", &TugWar_GameManager::IS_WIN)
      .field("timeValue", &RM::timeValue)
      .field("Timer_TXT", &ClockedRoundManager::Timer_TXT, kReq)
      .field("Envi_Timer_TXT", &ClockedRoundManager::Envi_Timer_TXT)
      .field("LVL_NO_TXT", &RM::LVL_NO_TXT)
      .field("LevelTime", &RM::LevelTime)
      .field("LvL_Win_sound", &RM::LvL_Win_sound, kReq)
      .field("Clock_sound", &RM::Clock_sound)
      .field("ClockFAST_sound", &RM::ClockFAST_sound, kReq)
      .field("Over_Dialog_sound", &RM::Over_Dialog_sound)
      .field("TugWar_Group_Sound", &TugWar_GameManager::TugWar_Group_Sound)
      .field("IS_FastClock", &RM::IS_FastClock)
      .field("IS_SkipLVL", &RM::IS_SkipLVL)
      .field("Blade_Swipe_Anim", &TugWar_GameManager::Blade_Swipe_Anim);
  // The tug round adds no operation of its own here, so these six are what buttons can call on it
  // by name.
  sharedOps(tug);
}

}  // namespace ft
