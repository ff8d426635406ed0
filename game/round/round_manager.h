// RoundManager: the lifecycle every mini-game round shares, written once. The four
// round managers (GameManager, Cookie_Game_Manager, Glass_GameManager,
// TugWar_GameManager) derive from it, pass their RoundRules (round_rules.h), keep
// their own static `instance`, and add their game's steps through the hooks below.
//
//   class Cookie_Game_Manager : public ClockedRoundManager {
//    public:
//     Cookie_Game_Manager() : ClockedRoundManager(kCookieRoundRules) {}
//     void Awake() override { instance = this; }
//    protected:
//     void beforeClockStep() override { /* the win check */ }
//   };
//
// Scene start: clear the round flags; [onSceneStartBegin]; read the level and set the
// clock from LevelTime (fallback outside the table); [onClockSet]; show the clock;
// keep the screen awake (doll round); "Level - " + (shown level); [onSceneStartEnd];
// ask the ad facade for the banner.
// Each frame: the back key opens Exit_Dialog from the home screen; [beforeClockStep];
// the clock step while running (and, where the rules say so, not IS_Kill_Player);
// [afterClockStep].
// Outcome: GameOver() / LVL_Complete() end a running round once and start the timed
// fail / win sequences; the win sequence advances the level and applies the rate-us
// rule. Restart_BT, WatchVideo_To_Skip_Lvl, SKIP_LEVEL_BTN and BT_QUIT_YES serve the
// dialog buttons.
// Each mini-game registers its class with registerRoundManager (register_round.h).
// Rules: the ad facade is called only while its instance is alive. A stored level
// outside LevelTime (also a negative one from a damaged store) gets the fallback time
// and advances to level 0; counters never go negative or wrap past the int range.
#pragma once

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/component.h"
#include "core/ref.h"
#include "round/round_rules.h"

namespace ft {

class AudioSource;
class GameObject;
class Text;
class TextMesh;
class TypeRegistry;

// How the round of this scene ended, if it has.
enum class RoundOutcome { None, Won, Lost };

class RoundManager : public Behaviour, public LevelSkipTarget {
 public:
  // ---- fields shared by the round managers (each class registers the ones it has)
  bool IS_GAME_RUNNING = false;
  std::vector<float> LevelTime;
  Ref<Text> LVL_NO_TXT;
  Ref<GameObject> HomeScreen_Pannel;
  Ref<GameObject> Exit_Dialog;
  Ref<GameObject> RateUs_Dialog;
  Ref<GameObject> Lvl_Fail_Dialog;
  Ref<GameObject> LVL_Compl_Dialog;
  Ref<GameObject> Gameplay_Pannel;  // cookie, glass, tug of war
  Ref<AudioSource> Gameover_sound;  // doll, cookie
  Ref<AudioSource> LvL_Win_sound;
  Ref<AudioSource> Over_Dialog_sound;  // cookie, glass, tug of war
  Ref<AudioSource> Clock_sound;        // cookie, glass, tug of war
  Ref<AudioSource> ClockFAST_sound;    // cookie, glass, tug of war
  float timeValue = 0;                 // seconds left on the clock
  bool IS_FastClock = false;           // cookie, glass, tug of war
  bool IS_Kill_Player = false;         // cookie, glass
  bool IS_SkipLVL = false;

  // Scene start; from here until it goes, this manager is the level-skip reward's target.
  void Start() final;
  void Update() final;

  // ---- outcome and navigation (public operations, bound to buttons by name)
  void GameOver();
  void LVL_Complete();
  void Restart_BT();
  void WatchVideo_To_Skip_Lvl();
  void SKIP_LEVEL_BTN() override;
  void BT_QUIT_YES();

  const RoundRules& rules() const { return rules_; }
  RoundOutcome outcome() const { return outcome_; }
  // The round manager of the loaded mini-game scene (from its scene start until it goes).
  static RoundManager* live() { return live_.get(); }
  // Seconds left on the clock.
  float timeLeft() const { return timeValue; }

  // "{0:00}:{1:00}" of whole minutes and seconds; negative time shows as zero.
  static std::string clockText(float seconds);

 protected:
  explicit RoundManager(const RoundRules& rules) : rules_(rules) {}

  // One clock step (the rules say what happens at zero).
  void CountDown();
  // Writes the clock text of `timeToDisplay` to the clock labels.
  void DisplayTime(float timeToDisplay);
  // Failure hand-over (cookie, glass; the classes that have it make it public).
  void Kill_Player_Anim_Call();

  // ---- hooks for each mini-game's own steps (all empty by default)
  virtual void onSceneStartBegin() {}       // scene start, after the flags are cleared
  virtual void onClockSet() {}              // scene start, after the round time is set
  virtual void onSceneStartEnd() {}         // scene start, after the level text, before the banner
  virtual void beforeClockStep() {}         // each frame, before the clock step (win/break checks)
  virtual void afterClockStep() {}          // each frame, after the clock step
  virtual void onDisplayTime() {}           // inside DisplayTime, before the labels are written
  virtual void onGameOverBegin() {}         // GameOver on a running round, before the fail sequence
  virtual void onRoundEnd(bool /*won*/) {}  // after IS_GAME_RUNNING was cleared and sounds stopped
  virtual void onFailDialogShown() {}       // the fail sequence, after its dialog and sound
  virtual void onKillAnimDone() {}          // the hand-over's wait is over and the round still runs
  // What the clock step does at zero; by default the rules' action.
  virtual void onTimeOut();
  // Round time for a level outside LevelTime.
  virtual float fallbackRoundTime() const { return rules_.fallbackSeconds; }
  // Writes the clock text to this class's clock labels.
  virtual void writeClock(const std::string& text) = 0;

 private:
  Routine WaitFor_Over();
  Routine WaitFor_LVL_Comp();
  Routine Wait_For_Kill_Anim();
  void LVL_Increase();
  void applyRateRule();
  void endRound(bool won);
  float roundTimeFor(int level) const;

  const RoundRules& rules_;
  RoundOutcome outcome_ = RoundOutcome::None;
  static inline Ref<RoundManager> live_;
};

// The cookie, glass and tug-of-war managers: a screen clock that turns red with the
// fast clock, an optional in-world copy, and the clock-sound routine.
class ClockedRoundManager : public RoundManager {
 public:
  Ref<Text> Timer_TXT;           // required: the fast clock turns it red
  Ref<TextMesh> Envi_Timer_TXT;  // glass, tug of war; optional

  // The clock-sound routine: a tick each second while the round runs; the fast clock
  // starts once per scene at the first tick that finds 11 s or less. Start it with
  // startRoutine(Wait_Clock_Sound()) from the round's start control.
  Routine Wait_Clock_Sound();

 protected:
  using RoundManager::RoundManager;
  void writeClock(const std::string& text) override;
};

}  // namespace ft
