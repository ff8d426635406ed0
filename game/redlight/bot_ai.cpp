#include "redlight/bot_ai.h"

#include "anim/animation.h"
#include "anim/animator.h"
#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/world.h"
#include "fx/particle_system.h"
#include "redlight/fall_pose.h"
#include "redlight/game_manager.h"
#include "redlight/runner_clips.h"

namespace ft {

void BotAI::Start() {
  self_ = &transform();
  isInDeathZone = false;
  isDying = false;
  speed -= Random::range(0.0f, 1.0f);
  intelligence = Random::range(30.0f, 100.0f);
  World& w = world();
  if (GameObject* t = w.find("TargetEnd")) TargetEnd = &t->transform();
  deathZone = w.find("DeathZone");
  if (All_New_AI_Model.empty()) return;
  model_ = Random::range(0, static_cast<int>(All_New_AI_Model.size()));
  // The pick is made once, so the bot holds only the model it shows: a copy made by
  // the round manager has none yet (its entries name the template's) and copies the
  // picked one now; any other copy drops the models it does not show.
  GameObject* shown = All_New_AI_Model[static_cast<size_t>(model_)].get();
  if (shown && shown->isTemplate()) shown = &copyModel(*shown);
  for (auto& m : All_New_AI_Model)
    if (m && !m->isTemplate()) m->SetActive(false);
  if (!shown) return;
  for (size_t i = 0; i < All_New_AI_Model.size(); ++i) {
    Ref<GameObject>& m = All_New_AI_Model[i];
    if (i == static_cast<size_t>(model_)) {
      m = shown;
    } else if (m) {
      if (!m->isTemplate()) w.destroy(*m);
      m = {};
    }
  }
  shown->SetActive(true);
  if (anim) anim = shown->getComponent<Animator>();
  if (Animation* own = shown->getComponent<Animation>()) Anim_Obj = own;
}

// Copies a template model to the same place in this bot's tree as in the template's
// (found by the names on the way down; the bot itself if the way is not there).
GameObject& BotAI::copyModel(const GameObject& model) {
  std::vector<const GameObject*> way;
  for (const Transform* t = model.transform().parent(); t && t->parent(); t = t->parent())
    way.push_back(&t->gameObject());
  Transform* into = &transform();
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    Transform* next = nullptr;
    for (Transform* c : into->children())
      if (c->gameObject().name() == (*it)->name()) {
        next = c;
        break;
      }
    if (!next) break;
    into = next;
  }
  return world().instantiate(model, into);
}

void BotAI::Update() {
  if (isDying) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->IS_GAME_RUNNING) {
    playClip(clips::kIdle);
    return;
  }
  Move();
  if (((GameManager::headTime && isWalking) || GameManager::headTimeFinish) && isInDeathZone) {
    beginDying();
    startRoutine(DeadthAnimation());
  }
}

void BotAI::Move() {
  if (!GameManager::headTime) {
    AIChecked = false;
    Walk();
    return;
  }
  if (!AIChecked) {
    AIChecked = true;
    // One draw per stop phase; a bot that does not stop keeps isWalking from its last
    // walk, so the death rule of this same tick applies to it.
    if (Random::range(0.0f, 100.0f) < intelligence) Stop();
  } else if (!isStopped) {
    Walk();
  }
}

void BotAI::Walk() {
  isWalking = true;
  isStopped = false;
  if (Transform* target = TargetEnd.get())
    self_->setPosition(
        moveTowards(self_->position(), target->position(), speed * Time::deltaTime()));
  setAnimWalking(true);
  playClip(clips::kRun);
}

void BotAI::Stop() {
  isWalking = false;
  isStopped = true;
  setAnimWalking(false);
  playClip(clips::kIdle);
}

// A crowd sets the same parameter and clip frame after frame; only changes reach the
// state machine and the clip player (playing the clip that plays already is a no-op
// there anyway), which keeps each bot's frame to its own memory.
void BotAI::setAnimWalking(bool on) {
  if (animWalking_ == static_cast<int>(on)) return;
  animWalking_ = on;
  if (anim) anim->setBool("isWalking", on);
}

void BotAI::playClip(const char* name) {
  if (clip_ == name) return;
  clip_ = name;
  Animation* a = Anim_Obj.get();
  if (!a) return;
  if (name == clips::kRun) a->setSpeed(clips::kRun, clips::kRunSpeed);
  a->play(name);
}

void BotAI::beginDying() {
  isDying = true;
  if (GameManager* gm = GameManager::instance.get()) gm->noteDying(*this);
}

void BotAI::OnDestroy() {
  if (GameManager* gm = GameManager::instance.get()) gm->forgetDying(*this);
}

Routine BotAI::DeadthAnimation() {
  co_await wait(Random::range(0.0f, 2.0f));
  if (anim) anim->setBool("isDying", true);
  if (GameManager* gm = GameManager::instance.get()) gm->Shoot_Enemy();
  if (shoot) shoot->play();
  startRoutine(Wait_For_Player_Fall_Down());
}

Routine BotAI::Wait_For_Player_Fall_Down() {
  co_await wait(0.3);
  playClip(clips::kFall);
  if (Animation* a = Anim_Obj.get()) layBody(a->transform(), transform().position());
  if (Blood_Particle) Blood_Particle->play();
}

void BotAI::Cutter_Death() {
  if (isDying) return;
  beginDying();
  startRoutine(Wait_For_Player_Fall_Down());
}

void BotAI::OnTriggerEnter(const Contact& c) {
  isInDeathZone = c.other && deathZone && c.other == deathZone.get();
}

void BotAI::OnTriggerExit(const Contact& c) {
  if (c.other && deathZone && c.other == deathZone.get()) isInDeathZone = false;
}

void registerBotAI(TypeRegistry& r) {
  r.add<BotAI>("BotAI")
      .field("TargetEnd", &BotAI::TargetEnd)
      .field("speed", &BotAI::speed)
      .field("anim", &BotAI::anim, Need::Required)
      .field("shoot", &BotAI::shoot, Need::Required)
      .field("deathZone", &BotAI::deathZone)
      .field("isWalking", &BotAI::isWalking)
      .field("AIChecked", &BotAI::AIChecked)
      .field("isStopped", &BotAI::isStopped)
      .field("isInDeathZone", &BotAI::isInDeathZone)
      .field("isDying", &BotAI::isDying)
      .field("intelligence", &BotAI::intelligence)
      .field("Anim_Obj", &BotAI::Anim_Obj, Need::Required)
      .field("Blood_Particle", &BotAI::Blood_Particle)
      .field("All_New_AI_Model", &BotAI::All_New_AI_Model, Need::Required)
      .op("Cutter_Death", &BotAI::Cutter_Death);
}

}  // namespace ft
