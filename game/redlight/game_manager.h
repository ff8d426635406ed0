// GameManager: the round manager of the red-light, green-light run. The shared
// round lifecycle is RoundManager's; this class adds the doll round's clock (shown
// in every step, also at zero, with HeadTime ending the round in the frame the clock
// runs out), the minutes fallback, and the doll-round end steps.
//
//   GameManager::instance->GameOver();        // the runner was shot
//   if (GameManager::headTime) ...            // red light: runners must stand still
#pragma once

#include "core/ref.h"
#include "round/round_manager.h"

namespace ft {

class GameManager : public RoundManager {
 public:
  static inline Ref<GameManager> instance;
  // Red light (stop phase); and the clock has run out. Class-wide: they outlive the scene.
  static inline bool headTime = false;
  static inline bool headTimeFinish = false;

  int Total_Player = 456;  // remaining players shown by the doll round; 128 after a win

  GameManager() : RoundManager(kDollRoundRules) {}
  void Awake() override { instance = this; }

 protected:
  float fallbackRoundTime() const override { return minutes * 60; }
  void writeClock(const std::string& text) override;
  void onDisplayTime() override;
  void onRoundEnd(bool won) override;

 private:
  // Once per running frame, after the clock step. The argument is not used.
  void HeadTime(float secs);
  // The doll's head eased toward `deg` yaw and the light indicators.
  void RotHead(float deg);
  // The stop-phase/walk-phase head and laser step of a running frame.
  void headAndLaserStep();
  // Stops the running light-cycle routine.
  void stopLightCycle();

  float minutes = 0;   // fallback round length when the level has no LevelTime entry
  Ref<Text> timeText;  // required
  Ref<AudioSource> dollSing;
  Ref<TextMesh> Timer_TXT;  // optional in-world clock

  friend void registerRoundManagers(TypeRegistry& r);
};

}  // namespace ft
