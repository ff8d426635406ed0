// RoundRules: what sets the four round managers apart, as data. One constant per
// class, all four side by side in round_rules.cpp, so a difference is read (and
// reviewed) in one place; the behaviour itself is written once in RoundManager.
#pragma once

namespace ft {

// Round flags that the scene start clears (bits of RoundRules::flagsCleared).
enum RoundFlag : unsigned {
  kFlagRunning = 1u << 0,     // IS_GAME_RUNNING
  kFlagFastClock = 1u << 1,   // IS_FastClock
  kFlagKillPlayer = 1u << 2,  // IS_Kill_Player
  kFlagSkipLevel = 1u << 3,   // IS_SkipLVL
};

// What the clock step does once the time is used up.
enum class TimeOutAction {
  InDisplay,     // the clock stays at 0 and keeps being shown; the display hook ends the round
  KillHandOver,  // Kill_Player_Anim_Call()
  GameOver,      // GameOver()
};

struct RoundRules {
  const char* levelKey;   // the mini-game's stored level
  float fallbackSeconds;  // round time for a level outside LevelTime (a class may override)
  unsigned flagsCleared;  // RoundFlag bits, cleared first thing at scene start
  bool keepScreenAwake;   // after the first clock display
  bool clockStopsOnKill;  // the clock step runs only while IS_Kill_Player is false
  TimeOutAction timeOut;
  bool clockSound;         // has Wait_Clock_Sound; ClockFAST_sound stops when the round ends
  float failDialogDelay;   // fail sound, then this wait, then the fail dialog
  bool failHidesGameplay;  // the fail dialog hides Gameplay_Pannel
  float winLeadIn;         // wait before the win sound
  float winDialogDelay;    // win sound, then this wait, then dialog and level advance
  bool winHidesGameplay;   // the complete dialog hides Gameplay_Pannel
  bool killHandOver;       // Kill_Player_Anim_Call() exists
  float killAnimDelay;     // the hand-over's wait
};

extern const RoundRules kDollRoundRules;
extern const RoundRules kCookieRoundRules;
extern const RoundRules kGlassRoundRules;
extern const RoundRules kTugWarRoundRules;

}  // namespace ft
