#include "round/round_manager.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "ads/ads_manager.h"
#include "audio/audio_source.h"
#include "core/world.h"
#include "shell/loading_fill.h"
#include "shell/progress_keys.h"
#include "ui/graphics.h"
#include "ui/text_mesh.h"

namespace ft {

namespace {

constexpr float kFastClockSeconds = 11;
constexpr double kRateRuleDelay = 1;
constexpr double kClockTickSeconds = 1;

bool isActive(const Ref<GameObject>& o) {
  return o && o->activeInHierarchy();
}

void setActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// A counter one step on. A negative value can only come from a damaged store and
// counts as 0; the top of the int range holds instead of wrapping negative.
int nextCount(int v) {
  if (v < 0) return 1;
  return v == INT_MAX ? v : v + 1;
}

ADS_Manager* liveAds() {
  return ADS_Manager::instance.get();
}

}  // namespace

std::string RoundManager::clockText(float seconds) {
  const double t = seconds > 0 ? seconds : 0;  // also turns NaN into 0
  const double m = std::floor(t / 60);
  const double s = std::floor(std::fmod(t, 60));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", m, s);
  return buf;
}

// ---------------------------------------------------------------- scene start

void RoundManager::Start() {
  const unsigned f = rules_.flagsCleared;
  if (f & kFlagRunning) IS_GAME_RUNNING = false;
  if (f & kFlagFastClock) IS_FastClock = false;
  if (f & kFlagKillPlayer) IS_Kill_Player = false;
  if (f & kFlagSkipLevel) IS_SkipLVL = false;
  outcome_ = RoundOutcome::None;
  onSceneStartBegin();
  live_ = this;
  ADS_Manager::setLevelSkipTarget(*this, *this);

  timeValue = roundTimeFor(Prefs::getInt(rules_.levelKey));
  onClockSet();
  DisplayTime(timeValue);
  if (rules_.keepScreenAwake) Screen::setNeverSleep(true);

  if (LVL_NO_TXT) {
    const int shown = Prefs::getInt(keys::DISPLAY_LEVEL_NUMBER);
    LVL_NO_TXT->text =
        "Level - " + std::to_string(static_cast<long long>(shown < 0 ? 0 : shown) + 1);
  }
  onSceneStartEnd();
  if (ADS_Manager* ads = liveAds()) ads->Show_Banner_ADS();
}

float RoundManager::roundTimeFor(int level) const {
  if (level >= 0 && static_cast<size_t>(level) < LevelTime.size())
    return LevelTime[static_cast<size_t>(level)];
  return fallbackRoundTime();
}

// ---------------------------------------------------------------- frame

void RoundManager::Update() {
  // The key only ever opens the quit dialog from the home screen; it never closes one.
  if (Input::backKeyDown() && isActive(HomeScreen_Pannel) && !isActive(Exit_Dialog) &&
      !isActive(RateUs_Dialog))
    setActive(Exit_Dialog, true);

  beforeClockStep();
  if (IS_GAME_RUNNING && !(rules_.clockStopsOnKill && IS_Kill_Player)) CountDown();
  afterClockStep();
}

void RoundManager::CountDown() {
  if (rules_.timeOut == TimeOutAction::InDisplay) {
    // The doll round shows the clock in every step, also at 0: its display hook ends
    // the round in the frame the clock runs out.
    if (timeValue > 0)
      timeValue -= Time::deltaTime();
    else
      timeValue = 0;
    DisplayTime(timeValue);
    return;
  }
  if (timeValue > 0) {
    timeValue -= Time::deltaTime();
    DisplayTime(timeValue);
  } else {
    timeValue = 0;
    onTimeOut();
  }
}

void RoundManager::onTimeOut() {
  switch (rules_.timeOut) {
    case TimeOutAction::KillHandOver:
      Kill_Player_Anim_Call();
      break;
    case TimeOutAction::GameOver:
      GameOver();
      break;
    case TimeOutAction::InDisplay:
      break;
  }
}

void RoundManager::DisplayTime(float timeToDisplay) {
  const std::string text = clockText(timeToDisplay);
  onDisplayTime();
  writeClock(text);
}

// ---------------------------------------------------------------- outcome

void RoundManager::GameOver() {
  if (!IS_GAME_RUNNING) return;  // a round ends once
  onGameOverBegin();
  startRoutine(WaitFor_Over());
  IS_GAME_RUNNING = false;
  endRound(false);
}

void RoundManager::LVL_Complete() {
  if (!IS_GAME_RUNNING) return;
  startRoutine(WaitFor_LVL_Comp());
  IS_GAME_RUNNING = false;
  endRound(true);
}

void RoundManager::endRound(bool won) {
  outcome_ = won ? RoundOutcome::Won : RoundOutcome::Lost;
  if (rules_.clockSound && ClockFAST_sound) ClockFAST_sound->stop();
  onRoundEnd(won);
}

Routine RoundManager::WaitFor_Over() {
  if (Gameover_sound) Gameover_sound->play();
  co_await wait(rules_.failDialogDelay);
  setActive(Lvl_Fail_Dialog, true);
  if (rules_.failHidesGameplay) setActive(Gameplay_Pannel, false);
  if (Over_Dialog_sound) Over_Dialog_sound->play();
  onFailDialogShown();
}

Routine RoundManager::WaitFor_LVL_Comp() {
  if (rules_.winLeadIn > 0) co_await wait(rules_.winLeadIn);
  if (LvL_Win_sound) LvL_Win_sound->play();
  co_await wait(rules_.winDialogDelay);
  setActive(LVL_Compl_Dialog, true);
  if (rules_.winHidesGameplay) setActive(Gameplay_Pannel, false);
  // Advanced before the player can press anything on the dialog: going on is a restart.
  LVL_Increase();
  co_await wait(kRateRuleDelay);
  applyRateRule();
}

void RoundManager::applyRateRule() {
  const int opened = Prefs::getInt(keys::RATE_Dialog_Open);
  if (opened <= 0 || Prefs::getInt(keys::RATE_CLICK) != 0) {
    Prefs::setInt(keys::RATE_Dialog_Open, nextCount(opened));
  } else {
    Prefs::setInt(keys::RATE_Dialog_Open, 0);
    setActive(RateUs_Dialog, true);
  }
}

void RoundManager::LVL_Increase() {
  const int n = Prefs::getInt(rules_.levelKey);
  const long long last = static_cast<long long>(LevelTime.size()) - 1;
  // Outside the table (past its end, or negative from a damaged store) goes to level 0,
  // as the wrap after the last level does.
  Prefs::setInt(rules_.levelKey, n >= 0 && n < last ? n + 1 : 0);
  Prefs::setInt(keys::DISPLAY_LEVEL_NUMBER, nextCount(Prefs::getInt(keys::DISPLAY_LEVEL_NUMBER)));
  Prefs::setInt(keys::LOAD_SCENE_NUMBER, nextCount(Prefs::getInt(keys::LOAD_SCENE_NUMBER)));
}

// ---------------------------------------------------------------- navigation

void RoundManager::Restart_BT() {
  SceneManager::LoadScene(kLoadingScene);  // happens at the end of the frame
  if (!IS_SkipLVL)
    if (ADS_Manager* ads = liveAds()) ads->ShowInterstitial();
}

void RoundManager::WatchVideo_To_Skip_Lvl() {
  IS_SkipLVL = true;
  if (ADS_Manager* ads = liveAds()) ads->ShowRewardedVideo();
}

void RoundManager::SKIP_LEVEL_BTN() {
  LVL_Increase();
  Restart_BT();
}

void RoundManager::BT_QUIT_YES() {
  Application::Quit();
}

void RoundManager::Kill_Player_Anim_Call() {
  if (!rules_.killHandOver || !IS_GAME_RUNNING || IS_Kill_Player) return;
  IS_Kill_Player = true;  // freezes the clock; the round still counts as running
  startRoutine(Wait_For_Kill_Anim());
}

Routine RoundManager::Wait_For_Kill_Anim() {
  co_await wait(rules_.killAnimDelay);
  if (IS_GAME_RUNNING) onKillAnimDone();
}

// ---------------------------------------------------------------- clocked rounds

void ClockedRoundManager::writeClock(const std::string& text) {
  if (Timer_TXT) Timer_TXT->text = text;
  if (Envi_Timer_TXT) Envi_Timer_TXT->text = text;
}

Routine ClockedRoundManager::Wait_Clock_Sound() {
  co_await wait(kClockTickSeconds);
  if (!IS_GAME_RUNNING) co_return;
  if (Clock_sound) Clock_sound->play();
  if (timeValue <= kFastClockSeconds && !IS_FastClock) {
    IS_FastClock = true;
    if (Timer_TXT) Timer_TXT->color = Color{1, 0, 0, 1};
    if (ClockFAST_sound) ClockFAST_sound->play();
  }
  startRoutine(Wait_Clock_Sound());
}

}  // namespace ft
