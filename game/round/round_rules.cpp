/*
 * The rule tables of the four mini-games, which RoundManager consults at scene start, on each
 * clock step and when a round ends. A manager keeps only a reference to its table, so the tables
 * live at namespace scope and outlast every scene.
 */
#include "round/round_rules.h"

#include "shell/progress_keys.h"

namespace ft {

// Only IS_SkipLVL is cleared here, so Start leaves IS_GAME_RUNNING as it finds it. InDisplay makes
// onTimeOut do nothing: the display hook has to end the round at 0.
const RoundRules kDollRoundRules{
    .levelKey = keys::LEVEL_NUMBER,
    .fallbackSeconds = 60,  // unused: the doll round falls back to minutes x 60
    .flagsCleared = kFlagSkipLevel,
    .keepScreenAwake = true,
    .clockStopsOnKill = false,
    .timeOut = TimeOutAction::InDisplay,
    .clockSound = false,
    .failDialogDelay = 2,
    .failHidesGameplay = false,
    .winLeadIn = 0,
    .winDialogDelay = 2,
    .winHidesGameplay = false,
    .killHandOver = false,
    .killAnimDelay = 0,
};

// KillHandOver needs killHandOver to be true, or Kill_Player_Anim_Call returns at once and nothing
// follows the time-out. The call sets IS_Kill_Player, clockStopsOnKill then halts the clock, and
// onKillAnimDone runs 0.7 s later if the round still runs.
const RoundRules kCookieRoundRules{
    .levelKey = keys::COOK_LEVEL_NUMBER,
    .fallbackSeconds = 60,
    .flagsCleared = kFlagRunning | kFlagFastClock | kFlagKillPlayer | kFlagSkipLevel,
    .keepScreenAwake = false,
    .clockStopsOnKill = true,
    .timeOut = TimeOutAction::KillHandOver,
    .clockSound = true,
    .failDialogDelay = 1,
    .failHidesGameplay = false,
    .winLeadIn = 0,
    .winDialogDelay = 1,
    .winHidesGameplay = false,
    .killHandOver = true,
    .killAnimDelay = 0.7f,
};

// A time-out goes straight to GameOver, while the hand-over stays available for other failures.
// With the clock halted during its 0.7 s, time cannot run out in between.
const RoundRules kGlassRoundRules{
    .levelKey = keys::GLASS_LEVEL_NUMBER,
    .fallbackSeconds = 60,
    .flagsCleared = kFlagRunning | kFlagFastClock | kFlagKillPlayer | kFlagSkipLevel,
    .keepScreenAwake = false,
    .clockStopsOnKill = true,
    .timeOut = TimeOutAction::GameOver,
    .clockSound = true,
    .failDialogDelay = 1,
    .failHidesGameplay = true,
    .winLeadIn = 0,
    .winDialogDelay = 1,
    .winHidesGameplay = true,
    .killHandOver = true,
    .killAnimDelay = 0.7f,
};

// IS_LOOSE and IS_WIN are the tug-of-war manager's own; it clears them in its start hook.
const RoundRules kTugWarRoundRules{
    .levelKey = keys::TOW_LEVEL_NUMBER,
    .fallbackSeconds = 60,
    .flagsCleared = kFlagRunning | kFlagFastClock | kFlagSkipLevel,
    .keepScreenAwake = false,
    .clockStopsOnKill = false,
    .timeOut = TimeOutAction::GameOver,
    .clockSound = true,
    .failDialogDelay = 3,
    .failHidesGameplay = true,
    .winLeadIn = 2,
    .winDialogDelay = 1,
    .winHidesGameplay = true,
    .killHandOver = false,
    .killAnimDelay = 0,
};

}  // namespace ft
