/*
 * Runs the doll round. Scene start picks a phase step and spawns the crowd, and the start tap
 * launches a light cycle that flips headTime between walk and stop, then restarts itself. The
 * clock's display step reads that flag to turn the head, switch the lamps and show the laser, or
 * ends the round when time is up. Bots read the same static flags and report back through
 * noteDying, forgetDying and Shoot_Enemy. TEMP_SQ selects the matching entries of WalkTime and
 * StopTime, so both tables must have the same length.
 */
#include "redlight/game_manager.h"

#include <algorithm>

#include "audio/audio_source.h"
#include "core/world.h"
#include "fx/particle_system.h"
#include "redlight/bot_ai.h"
#include "round/register_round.h"

#include <cstdio>
#include "shell/progress_keys.h"
#include "ui/graphics.h"
#include "ui/text_mesh.h"

namespace ft {

namespace {

constexpr int kPlayersAtStart = 456;
constexpr int kPlayersFloor = 128;
constexpr float kSongSeconds = 6;
constexpr double kTutorialSeconds = 3;
constexpr double kLaserSeconds = 3;
constexpr float kHeadEase = 6;  // fraction of the remaining turn per second

// Lets a scene leave any of these objects unset.
void setActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

int level() {
  return Prefs::getInt(keys::LEVEL_NUMBER);
}

}  // namespace

// ---------------------------------------------------------------- scene start

void GameManager::onSceneStartBegin() {
  Total_Player = kPlayersAtStart;
  // Below level 2 the round opens on step 0 and stays there, as the cycle advances only from level
  // 2 on; higher levels open on a random step.
  TEMP_SQ = level() < 2 ? 0 : Random::range(0, static_cast<int>(WalkTime.size()));
  headTime = false;
  headTimeFinish = false;
  SpawnBots();
  IS_SkipLVL = false;
  // Sets the lamps to green; the head moves by one frame's share of the turn at most.
  RotHead(0);
}

void GameManager::onClockSet() {
  // Cleared so that onGameOverBegin can tell a loss for which no cause was noted.
  failCause_ = FailCause::None;
  roundLength_ = timeValue;
  weatherAndBlade(level());
}

void GameManager::SpawnBots() {
  // The lists are emptied before the template test, so a scene without a Bot ends with no ids and
  // noteDying ignores every caller.
  bots_.clear();
  botIds_.clear();
  dying_.clear();
  GameObject* tmpl = Bot.get();
  if (!tmpl) return;
  // A bot shows one of its models and picks it at its own start: the copies leave the
  // models out and each bot copies the one it picks (see BotAI::Start).
  std::vector<const GameObject*> models;
  if (const BotAI* ai = tmpl->getComponent<BotAI>())
    for (const Ref<GameObject>& m : ai->All_New_AI_Model)
      if (m) models.push_back(m.get());
  for (const Ref<GameObject>& p : AI_Spawn_POS) {
    GameObject* at = p.get();
    if (!at) continue;
    Transform& t = at->transform();
    GameObject& bot = world().instantiate(*tmpl, t.position(), t.rotation(), models);
    bots_.emplace_back(&bot);
    // noteDying searches this list by halves, so the ids must be appended in ascending order: a
    // later copy needs a larger id.
    botIds_.push_back(bot.id());
  }
}

namespace {
// Gives the first entry whose id is not below the one asked for. With ids 4, 9, 12, asking for 10
// gives the entry of 12, the place to insert, so callers must still compare the id.
auto dyingAt(std::vector<GameManager::DyingBot>& list, uint64_t id) {
  return std::lower_bound(list.begin(), list.end(), id,
                          [](const GameManager::DyingBot& d, uint64_t i) { return d.id < i; });
}
}  // namespace

// Records a spawned bot once, in id order; bots this round did not spawn and repeated reports are
// dropped.
void GameManager::noteDying(BotAI& bot) {
  const uint64_t id = bot.gameObject().id();
  if (!std::binary_search(botIds_.begin(), botIds_.end(), id)) return;
  auto at = dyingAt(dying_, id);
  if (at != dying_.end() && at->id == id) return;
  // The entry holds plain pointers, which stay valid because BotAI::OnDestroy calls forgetDying.
  dying_.insert(at, DyingBot{id, &bot, &bot.transform()});
}

void GameManager::forgetDying(const BotAI& bot) {
  // Bots that never began dying come through here too, so the entry found must match before it is
  // erased.
  auto at = dyingAt(dying_, bot.gameObject().id());
  if (at != dying_.end() && at->bot == &bot) dying_.erase(at);
}

void GameManager::weatherAndBlade(int lvl) {
  // Levels 1..5 walk through rain, snow, the blade, blade with rain, blade with snow;
  // from 6 on only the blade.
  const bool rain = lvl == 1 || lvl == 4;
  const bool snow = lvl == 2 || lvl == 5;
  const bool blade = lvl >= 3;
  // Each object is set on or off explicitly, whatever state the scene saved; level 0 turns all
  // three off.
  setActive(Rain_Obj, rain);
  setActive(Snow_Obj, snow);
  setActive(Cutter_Blade_Obj, blade);
}

// ---------------------------------------------------------------- start control

void GameManager::Tap_ToStart() {
  // Must be set before the cycle starts, since Wait_For_Green_RED_Light quits at once while it is
  // false.
  IS_GAME_RUNNING = true;
  headTime = false;
  headTimeFinish = false;
  // With the song already playing, the first walk phase skips the dollHeadOff sound; later ones
  // follow a stop and play it.
  if (dollSing && !dollSing->isPlaying()) dollSing->play();
  startRoutine(Wait_for_Tutorial_False());
  lightCycle_ = startRoutine(Wait_For_Green_RED_Light());
}

Routine GameManager::Wait_for_Tutorial_False() {
  setActive(Tutorial_Obj, true);
  co_await wait(kTutorialSeconds);
  setActive(Tutorial_Obj, false);
}

// An index outside the table gives 0 instead of a read past its end.
float GameManager::walkTime() const {
  return TEMP_SQ >= 0 && static_cast<size_t>(TEMP_SQ) < WalkTime.size()
             ? WalkTime[static_cast<size_t>(TEMP_SQ)]
             : 0;
}
float GameManager::stopTime() const {
  return TEMP_SQ >= 0 && static_cast<size_t>(TEMP_SQ) < StopTime.size()
             ? StopTime[static_cast<size_t>(TEMP_SQ)]
             : 0;
}

Routine GameManager::Wait_For_Green_RED_Light() {
  // A win does not stop the cycle in onRoundEnd: the phases under way play out, and the next
  // restart ends here if the round is no longer running.
  if (!IS_GAME_RUNNING) co_return;
  if (WalkTime.empty() || StopTime.size() != WalkTime.size()) {
    // Bad scene data: indexing the tables would leave them.
    log("GameManager: WalkTime and StopTime need the same length, at least 1; no light cycle");
    co_return;
  }
  headTime = false;
  if (dollSing && !dollSing->isPlaying() && dollHeadOff) dollHeadOff->play();
  if (dollSing) {
    // Fits the song to the walk phase: a 3 s walk gives pitch 2, a 12 s walk 0.5. The test avoids
    // dividing by zero.
    if (walkTime() > 0) dollSing->pitch = kSongSeconds / walkTime();
    dollSing->play();
  }
  walkStart_ = Time::time();
  walkLength_ = walkTime();
  co_await wait(walkTime());

  // -1 marks that no walk phase is running, which walkPhaseLeft reports as 0.
  walkStart_ = -1;
  headTime = true;
  if (dollHeadOn) dollHeadOn->play();
  if (dollSing) dollSing->stop();
  co_await wait(stopTime());

  if (level() >= 2) {
    // Wraps after the last step: with three entries the order is 0, 1, 2, 0.
    if (TEMP_SQ >= static_cast<int>(WalkTime.size()) - 1)
      TEMP_SQ = 0;
    else
      ++TEMP_SQ;
  }
  // Each restart is a new routine, so its handle must replace the old one or stopLightCycle would
  // aim at the finished one.
  lightCycle_ = startRoutine(Wait_For_Green_RED_Light());
}

float GameManager::walkPhaseLeft() const {
  if (walkStart_ < 0 || walkLength_ <= 0 || headTime) return 0;
  // The share of the walk phase still left: 1 s into a 4 s walk gives 0.75.
  return clamp01(1 - static_cast<float>(Time::time() - walkStart_) / walkLength_);
}

void GameManager::stopLightCycle() {
  if (lightCycle_) stopRoutine(lightCycle_);
  // 0 stands for no routine, so a second call does nothing.
  lightCycle_ = 0;
}

// ---------------------------------------------------------------- each frame

void GameManager::afterClockStep() {
  if (Remain_Kill_TXT) Remain_Kill_TXT->text = std::to_string(Total_Player);
}

void GameManager::writeClock(const std::string& text) {
  if (timeText) timeText->text = text;
  if (Timer_TXT) Timer_TXT->text = text;
}

void GameManager::onDisplayTime() {
  // Head and laser stay as scene start left them until the tap sets the flag.
  if (IS_GAME_RUNNING) HeadTime(timeValue);
}

void GameManager::HeadTime(float /*secs*/) {
  if (timeValue <= 0) {
    // Noted before GameOver, so that the cause is known when the reason text is chosen.
    noteFailCause(FailCause::TimeOut);
    headTimeFinish = true;
    RotHead(180);
    GameOver();  // ends the round at once, so this runs on one frame only
    return;
  }
  headAndLaserStep();
}

void GameManager::headAndLaserStep() {
  if (headTime) {
    RotHead(180);
    // This step repeats while the light is red; the flag lets only its first pass start the laser
    // routine.
    if (!IS_Lazer) {
      IS_Lazer = true;
      startRoutine(Wait_Show_Lazer());
    }
  } else {
    RotHead(0);
    if (IS_Lazer) {
      IS_Lazer = false;
      // Hides the laser at green even if its 3 s are not over, as in a 2 s stop phase.
      setActive(Eye_Lazer_Obj, false);
    }
  }
}

Routine GameManager::Wait_Show_Lazer() {
  setActive(Eye_Lazer_Obj, true);
  co_await wait(kLaserSeconds);
  setActive(Eye_Lazer_Obj, false);
}

// Eases the head one frame's share toward the given yaw, keeping its other two angles, so it has
// to be called repeatedly to finish a turn. The lamps switch on the first call, ahead of the head.
void GameManager::RotHead(int deg) {
  if (Transform* head = Head.get()) {
    const Quat now = head->rotation();
    const Vec3 e = now.eulerAngles();
    const Quat target = Quat::euler({e.x, static_cast<float>(deg), e.z});
    // At 60 frames per second this is 0.1 of the remaining turn; a frame longer than 1/6 s is
    // clamped to 1 and lands on the target.
    const float t = clamp01(kHeadEase * Time::deltaTime());
    // Normalised linear interpolation, the short way round.
    const float sign =
        now.x * target.x + now.y * target.y + now.z * target.z + now.w * target.w < 0 ? -1.f : 1.f;
    const Quat q{now.x + (target.x * sign - now.x) * t, now.y + (target.y * sign - now.y) * t,
                 now.z + (target.z * sign - now.z) * t, now.w + (target.w * sign - now.w) * t};
    // Blending two unit quaternions gives a shorter one, so the length is restored before use.
    head->setRotation(q.normalized());
  }
  const bool red = deg == 180;
  setActive(RedLight_Obj, red);
  setActive(RedLight_Obj_UI, red);
  setActive(GreenLight_Obj, !red);
  setActive(GreenLight_Obj_UI, !red);
}

// ---------------------------------------------------------------- shots and the end

void GameManager::Shoot_Enemy() {
  if (!Muzzel_Effect_Obj.empty()) {
    const int i = Random::range(0, static_cast<int>(Muzzel_Effect_Obj.size()));
    if (GameObject* o = Muzzel_Effect_Obj[static_cast<size_t>(i)].get())
      if (auto* ps = o->getComponent<ParticleSystem>()) ps->play();
  }
  if (Total_Player > kPlayersFloor) {
    const int d = Random::range(20, 30);
    // The draw is 20 to 29, as the upper bound is left out. 456 less 25 gives 431; 150 less 25
    // would be 125 and is held at 128. The figure is for display and does not count the spawned
    // bots.
    Total_Player = Total_Player - d <= kPlayersFloor ? kPlayersFloor : Total_Player - d;
  }
}

void GameManager::onRoundEnd(bool won) {
  if (won)
    Total_Player = kPlayersFloor;
  else
    stopLightCycle();
  if (dollSing && dollSing->isPlaying()) dollSing->stop();
  walkStart_ = -1;
  if (won && Win_Summary_TXT) {
    // The level advance comes later in the win sequence: the shown level is still this one.
    const int shown = Prefs::getInt(keys::DISPLAY_LEVEL_NUMBER);
    char buf[96];
    // The stored level counts from 0: 2 prints as Level 3, and a negative value as Level 1.
    std::snprintf(buf, sizeof buf, "Level %lld cleared in %.1f s",
                  static_cast<long long>(shown < 0 ? 0 : shown) + 1,
                  static_cast<double>(roundSeconds()));
    Win_Summary_TXT->text = buf;
  }
}

void GameManager::onGameOverBegin() {
  // Only the clock and the player's fall end a doll round; a loss with no cause noted
  // can only be the clock's.
  if (failCause_ == FailCause::None) failCause_ = FailCause::TimeOut;
  if (Fail_Reason_TXT) Fail_Reason_TXT->text = reasonFor(failCause_);
}

const std::string& GameManager::reasonFor(FailCause c) const {
  switch (c) {
    case FailCause::RedLight:
      return Red_Light_Reason;
    case FailCause::Blade:
      return Blade_Reason;
    case FailCause::None:
    case FailCause::TimeOut:
      break;
  }
  // Also covers a value outside the enum, so a reference to a member string is returned in every
  // case.
  return Time_Out_Reason;
}

// The doll round's own references are tested before use (fixtures without a doll
// still run the shared lifecycle), so only the shared ones and the clock are required.
void registerGameManager(TypeRegistry& r) {
  using GM = GameManager;
  auto b = registerRoundManager<GM>(r, "GameManager");
  // These two belong to the class and outlive a manager, which is why scene start and the tap both
  // reset them.
  b.staticField("headTime", &GM::headTime).staticField("headTimeFinish", &GM::headTimeFinish);
  b.field("minutes", &GM::minutes)
      .field("Head", &GM::Head)
      .field("timeText", &GM::timeText, Need::Required)
      .field("dollSing", &GM::dollSing, Need::Required)
      .field("dollHeadOff", &GM::dollHeadOff)
      .field("dollHeadOn", &GM::dollHeadOn)
      .field("Gameover_sound", &GM::Gameover_sound, Need::Required)
      .field("Bot", &GM::Bot)
      .field("AI_Spawn_POS", &GM::AI_Spawn_POS)
      .field("JoyStic_Obj", &GM::JoyStic_Obj)
      .field("Tutorial_Obj", &GM::Tutorial_Obj)
      .field("Timer_TXT", &GM::Timer_TXT)
      .field("GreenLight_Obj", &GM::GreenLight_Obj)
      .field("RedLight_Obj", &GM::RedLight_Obj)
      .field("GreenLight_Obj_UI", &GM::GreenLight_Obj_UI)
      .field("RedLight_Obj_UI", &GM::RedLight_Obj_UI)
      .field("Eye_Lazer_Obj", &GM::Eye_Lazer_Obj)
      .field("IS_Lazer", &GM::IS_Lazer)
      .field("Rain_Obj", &GM::Rain_Obj)
      .field("Snow_Obj", &GM::Snow_Obj)
      .field("Cutter_Blade_Obj", &GM::Cutter_Blade_Obj)
      .field("Muzzel_Effect_Obj", &GM::Muzzel_Effect_Obj)
      .field("WalkTime", &GM::WalkTime)
      .field("StopTime", &GM::StopTime)
      .field("TEMP_SQ", &GM::TEMP_SQ)
      .field("Remain_Kill_TXT", &GM::Remain_Kill_TXT)
      .field("Total_Player", &GM::Total_Player)
      .field("Fail_Reason_TXT", &GM::Fail_Reason_TXT)
      .field("Red_Light_Reason", &GM::Red_Light_Reason)
      .field("Blade_Reason", &GM::Blade_Reason)
      .field("Time_Out_Reason", &GM::Time_Out_Reason)
      .field("Win_Summary_TXT", &GM::Win_Summary_TXT);
  // The autoplayer names "Tap_ToStart" as its start operation, so the two strings must stay equal.
  b.op("Tap_ToStart", &GM::Tap_ToStart).op("Shoot_Enemy", &GM::Shoot_Enemy);
}

}  // namespace ft
