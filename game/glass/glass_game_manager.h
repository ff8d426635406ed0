// Glass_GameManager: the round manager of the glass bridge. The shared round
// lifecycle is RoundManager's; this class adds the start button (which hands over to
// the start countdown of the UI behaviour on the same object), the break-goal check of
// its tick, and the sounds the jumper and the panels play. Its loss plays
// FallDown_sound at once, and the fail dialog hides the jumper.
//
//   Glass_GameManager::instance->GameOver();     // the jumper fell into the death trigger
//
// Rules: the tap does not run the round; the countdown does, 3.8 s later. The break
// goal (Current_Break >= Break_Target) completes a running round; no glass behaviour
// raises Current_Break, so in the bridge scene a round ends through the jumper or the
// clock. While IS_Kill_Player is set neither the goal nor the clock acts. The fail dialog's
// reason line is the scene's Fail_Reason (round/fail_reason.h).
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
  Ref<AudioSource> FallDown_sound;    // required
  Ref<AudioSource> TapTo_Move_Sound;  // optional; each accepted jump command

  Glass_GameManager() : ClockedRoundManager(kGlassRoundRules) {}
  void Awake() override { instance = this; }

  // The home screen's start button: starts the countdown, swaps the panels.
  void BT_TAP_TO_Start();

  // Nothing in the glass scene calls it; if called, it only freezes the clock.
  using RoundManager::Kill_Player_Anim_Call;

 protected:
  void beforeClockStep() override;
  void onGameOverBegin() override;
  void onFailDialogShown() override;
};

void registerGlassGameManager(TypeRegistry& r);

}  // namespace ft
