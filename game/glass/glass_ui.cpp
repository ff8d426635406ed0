/*
 * Game time is frozen at scene start and released by StartGame, which shows the countdown, waits
 * it out and then opens the round. The jumper's and the manager's running flags are both raised at
 * that point, and a self-restarting routine begins launching the bots one at a time. Update only
 * keeps the countdown text current once isStarted is set.
 */
#include "glass/glass_ui.h"

#include <cmath>
#include <string>

#include "anim/animator.h"
#include "core/world.h"
#include "glass/ai_walking_jump.h"
#include "glass/bridge_player.h"
#include "glass/glass_game_manager.h"
#include "ui/graphics.h"

namespace ft::glass {

namespace {

constexpr double kCountdownSeconds = 3.8;
constexpr double kBotInterval = 4;

}  // namespace

void UI::Awake() {
  Player = world().findWithTag("Player");
}

void UI::Start() {
  Time::setTimeScale(0);
}

void UI::Update() {
  if (!isStarted) return;
  TimeLeft -= Time::deltaTime();
  if (Countdown)
    Countdown->text =
        TimeLeft < 0 ? "GO!" : std::to_string(static_cast<long long>(std::trunc(TimeLeft)));
}

void UI::PlayGame() {
  startRoutine(StartGame());
}

void UI::PlayAgain() {
  SceneManager::LoadScene(0);
}

void UI::ExitGame() {
  Application::Quit();
}

Routine UI::StartGame() {
  // The time scale must be restored before the wait, which counts game time and would not end at
  // scale 0.
  Time::setTimeScale(1);
  if (CountdownObject) CountdownObject->SetActive(true);
  isStarted = true;
  co_await wait(kCountdownSeconds);

  GameObject* jumper = Player.get();
  if (jumper)
    if (auto* a = jumper->getComponent<Animator>()) a->setBool("Idle2", true);
  startRoutine(Wait_Start_BOT_AI());
  Glass_GameManager* gm = Glass_GameManager::instance.get();
  if (gm) startRoutine(gm->Wait_Clock_Sound());
  if (CountdownObject) CountdownObject->SetActive(false);
  // Inside this class the plain name Player means the jumper field, so the component type needs
  // its namespace.
  if (jumper)
    if (auto* p = jumper->getComponent<glass::Player>()) p->ISGAME_Running = true;
  // Player::jump needs this flag as well as the jumper's own, so commands are accepted only from
  // here on.
  if (gm) gm->IS_GAME_RUNNING = true;
}

Routine UI::Wait_Start_BOT_AI() {
  // A scene without bots has nothing to launch.
  if (TEMP_BOT < 0 || static_cast<size_t>(TEMP_BOT) >= ALL_AI_BOT.size()) co_return;
  if (GameObject* bot = ALL_AI_BOT[static_cast<size_t>(TEMP_BOT)].get())
    if (auto* ai = bot->getComponent<AI_Walking_Jump>()) ai->Run_AI_Anim();
  // The index stops at the last bot. Three bots starting from index 0 are launched at 0, 4 and 8
  // s, and TEMP_BOT stays at 2.
  if (TEMP_BOT >= static_cast<int>(ALL_AI_BOT.size()) - 1) co_return;
  ++TEMP_BOT;
  co_await wait(kBotInterval);
  startRoutine(Wait_Start_BOT_AI());
}

void registerUI(TypeRegistry& r) {
  r.add<UI>("UI")
      .field("Player", &UI::Player)
      .field("CountdownObject", &UI::CountdownObject, Need::Required)
      .field("Countdown", &UI::Countdown, Need::Required)
      .field("TimeLeft", &UI::TimeLeft)
      .field("isStarted", &UI::isStarted)
      .field("ALL_AI_BOT", &UI::ALL_AI_BOT)
      .field("TEMP_BOT", &UI::TEMP_BOT)
      .op("PlayGame", &UI::PlayGame)
      .op("PlayAgain", &UI::PlayAgain)
      .op("ExitGame", &UI::ExitGame);
}

}  // namespace ft::glass
