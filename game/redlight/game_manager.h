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
#pragma once

#include <vector>

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class Transform;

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

  GameManager() : RoundManager(kDollRoundRules) {}
  void Awake() override { instance = this; }

  // The start control: runs the round, shows the hint and starts the light cycle.
  void Tap_ToStart();
  // A runner was shot: a muzzle flash and the remaining-players counter.
  void Shoot_Enemy();

  // The bots made at scene start (for tests and tools).
  const std::vector<Ref<GameObject>>& bots() const { return bots_; }
  bool laserFired() const { return IS_Lazer; }

 protected:
  float fallbackRoundTime() const override { return minutes * 60; }
  void writeClock(const std::string& text) override;
  void onSceneStartBegin() override;
  void onClockSet() override;
  void afterClockStep() override;
  void onDisplayTime() override;
  void onRoundEnd(bool won) override;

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
  std::vector<Ref<GameObject>> bots_;
};

void registerGameManager(TypeRegistry& r);

}  // namespace ft
