// GameManager: the round manager of the red-light, green-light run. The shared
// round lifecycle is RoundManager's; this class adds the doll round: the crowd of
// bots, the light sequence with its walk and stop phases, the doll's song and head
// sounds, the head turn and the light indicators, the eye laser, weather and cutter
// blade by level, the shots and the remaining-players label. The clock is shown in
// every step, also at zero, and HeadTime ends the round in the frame it runs out.
//
//   GameManager::instance->Shoot_Enemy();     // a runner was shot: flash, counter
//   if (GameManager::headTime) ...            // red light: runners must stand still
//
// Rules: WalkTime and StopTime are indexed by TEMP_SQ; levels 0 and 1 always use step
// 0, later levels start at a random step and walk through the steps in order. The song
// plays at pitch 6 / walk time so that it ends with the walk phase. The counter starts
// at 456, falls by 20..29 per shot, never below 128, and reads 128 after a win.
// Scene references the round needs (Head, the doll sounds, Bot, the tables) are
// tested before use: a scene without them runs the shared lifecycle only.
// The fail dialog's reason line says what ended the round: the first cause noted
// (a shot on red, the blade, the clock at zero) wins; the win dialog's summary names
// the level just cleared and the time it took.
#pragma once

#include <vector>

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class BotAI;
class Transform;

// What ended a lost round, as the fail dialog tells it.
enum class FailCause { None, RedLight, Blade, TimeOut };

class GameManager : public RoundManager {
 public:
  static inline Ref<GameManager> instance;
  // Red light (stop phase); and the clock has run out. Class-wide: they outlive the scene.
  static inline bool headTime = false;
  static inline bool headTimeFinish = false;

  std::vector<Ref<GameObject>> AI_Spawn_POS;
  Ref<GameObject> JoyStic_Obj;
  Ref<GameObject> Tutorial_Obj;
  Ref<GameObject> GreenLight_Obj;
  Ref<GameObject> RedLight_Obj;
  Ref<GameObject> GreenLight_Obj_UI;
  Ref<GameObject> RedLight_Obj_UI;
  Ref<GameObject> Eye_Lazer_Obj;
  Ref<GameObject> Rain_Obj;
  Ref<GameObject> Snow_Obj;
  Ref<GameObject> Cutter_Blade_Obj;
  std::vector<Ref<GameObject>> Muzzel_Effect_Obj;
  std::vector<float> WalkTime;
  std::vector<float> StopTime;
  int TEMP_SQ = 0;
  Ref<Text> Remain_Kill_TXT;
  int Total_Player = 456;  // remaining players; 128 after a win
  float minutes = 0;       // fallback round length when the level has no LevelTime entry
  Ref<Transform> Head;
  Ref<Text> timeText;  // required
  Ref<AudioSource> dollSing;
  Ref<AudioSource> dollHeadOff;
  Ref<AudioSource> dollHeadOn;
  Ref<GameObject> Bot;
  Ref<TextMesh> Timer_TXT;  // optional in-world clock
  bool IS_Lazer = false;
  // The dialogs' own lines (optional): why the round was lost, what was cleared.
  Ref<Text> Fail_Reason_TXT;
  std::string Red_Light_Reason = "You moved on red light.";
  std::string Blade_Reason = "The blade cut you.";
  std::string Time_Out_Reason = "Time ran out.";
  Ref<Text> Win_Summary_TXT;

  GameManager() : RoundManager(kDollRoundRules) {}
  void Awake() override { instance = this; }

  // The start control: runs the round, shows the hint and starts the light cycle.
  void Tap_ToStart();
  // A runner was shot: a muzzle flash and the remaining-players counter.
  void Shoot_Enemy();

  // The bots made at scene start (for tests and tools).
  const std::vector<Ref<GameObject>>& bots() const { return bots_; }
  // A bot of this round has begun to die (BotAI says so when it does): the eye laser looks
  // for its target among these instead of over the whole crowd. Kept in the order of
  // bots(); a bot that is not one of them, or is noted again, is ignored. A bot leaves the
  // list when it is destroyed (BotAI::OnDestroy), so the entries are plain pointers.
  struct DyingBot {
    uint64_t id;  // its object's
    BotAI* bot;
    const Transform* at;  // its transform
  };
  void noteDying(BotAI& bot);
  void forgetDying(const BotAI& bot);
  const std::vector<DyingBot>& dyingBots() const { return dying_; }
  bool laserFired() const { return IS_Lazer; }

  // The player's death notes its cause; the first one noted in a round stays.
  void noteFailCause(FailCause c) {
    if (failCause_ == FailCause::None) failCause_ = c;
  }
  FailCause failCause() const { return failCause_; }
  // The line the fail dialog shows for a cause.
  const std::string& reasonFor(FailCause c) const;
  // How much of the current walk phase is left, 1 at its start down to 0; 0 on red.
  float walkPhaseLeft() const;
  // Seconds the running (or ended) round has taken so far.
  float roundSeconds() const { return roundLength_ - timeValue; }

 protected:
  float fallbackRoundTime() const override { return minutes * 60; }
  void writeClock(const std::string& text) override;
  void onSceneStartBegin() override;
  void onClockSet() override;
  void afterClockStep() override;
  void onDisplayTime() override;
  void onRoundEnd(bool won) override;
  void onGameOverBegin() override;

 private:
  // Once per running frame, after the clock step. The argument is not used.
  void HeadTime(float secs);
  // The doll's head eased toward `deg` yaw and the light indicators.
  void RotHead(int deg);
  void SpawnBots();
  void weatherAndBlade(int level);
  // The stop-phase/walk-phase head and laser step of a running frame.
  void headAndLaserStep();
  // Stops the running light-cycle routine.
  void stopLightCycle();
  Routine Wait_for_Tutorial_False();
  Routine Wait_For_Green_RED_Light();
  Routine Wait_Show_Lazer();
  // The current step's walk and stop lengths; 0 for a missing table (never used then).
  float walkTime() const;
  float stopTime() const;

  RoutineId lightCycle_ = 0;
  FailCause failCause_ = FailCause::None;
  float roundLength_ = 0;
  double walkStart_ = -1;  // game time the current walk phase began; < 0 on red
  float walkLength_ = 0;
  std::vector<Ref<GameObject>> bots_;
  std::vector<uint64_t> botIds_;  // the object ids of bots_, ascending as they were made
  std::vector<DyingBot> dying_;   // ascending ids
};

void registerGameManager(TypeRegistry& r);

}  // namespace ft
