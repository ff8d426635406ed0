/*
 * Moves a bot by two pieces of state: while Target1 is set, Update glides toward it, otherwise
 * IS_Run makes it run. Trigger contacts change that state: a panel starts WaitFor_Run, which drops
 * the target, lets the bot stand and then calls Run_AI_Anim; the finish sets IS_Win, after which
 * Update returns at once.
 */
#include "glass/ai_walking_jump.h"

#include "anim/animator.h"
#include "core/world.h"
#include "glass/glass_game_manager.h"

namespace ft::glass {

namespace {

constexpr double kGlideOn = 1;

}  // namespace

void AI_Walking_Jump::Start() {
  IS_Run = false;
  IS_Win = false;
  if (Animator* a = BotAnimator.get()) {
    a->setBool("inAir", false);
    a->setBool("IsGrounded", true);
    a->setBool("isRunning", false);
    a->setBool("Idle2", true);
  }
}

void AI_Walking_Jump::Run_AI_Anim() {
  // Update prefers a target over running, so a leftover one would keep the bot gliding.
  Target1 = nullptr;
  if (Animator* a = BotAnimator.get()) {
    a->setBool("inAir", false);
    a->setBool("IsGrounded", true);
    a->setBool("Idle2", false);
    a->setBool("isRunning", true);
  }
  IS_Run = true;
}

void AI_Walking_Jump::Update() {
  if (IS_Win) return;
  Glass_GameManager* gm = Glass_GameManager::instance.get();
  if (!gm || !gm->IS_GAME_RUNNING) return;
  Transform& t = transform();
  if (Transform* target = Target1.get()) {
    if (Animator* a = BotAnimator.get()) a->setTrigger("isJumping");
    // Without this the bot would start running as soon as the target is cleared, instead of
    // standing.
    IS_Run = false;
    // With zSpeed 1 and a 0.02 s frame, 10 units left become 9.8. The steps shrink as the bot
    // nears the spot, and the clamp keeps a long frame from overshooting.
    const float f = clamp01(zSpeed * Time::deltaTime());
    const Vec3 p = t.position();
    t.setPosition(p + (target->position() - p) * f);
  } else if (IS_Run) {
    t.setPosition(t.position() + t.forward() * (way * zSpeed * Time::deltaTime()));
  }
}

void AI_Walking_Jump::OnTriggerEnter(const Contact& c) {
  if (!c.other) return;
  if (c.other->compareTag("TriggerZone") && !IS_Win && !CALL_Wait) {
    CALL_Wait = true;
    if (Animator* a = BotAnimator.get()) {
      a->setBool("inAir", false);
      a->setBool("IsGrounded", true);
      a->setBool("Idle2", true);
    }
    startRoutine(WaitFor_Run());
  }
  if (c.other->compareTag("DeathTrigger")) world().destroy(gameObject());
  if (c.other->compareTag("FinishTrigger")) {
    log("Bot finish");
    IS_Run = false;
    IS_Win = true;
  }
}

Routine AI_Walking_Jump::WaitFor_Run() {
  // The target stays set during this wait, so the bot goes on closing in on its spot after
  // touching the panel.
  co_await wait(kGlideOn);
  Target1 = nullptr;
  IS_Run = false;
  co_await wait(static_cast<double>(Random::range(2, 4)));
  Run_AI_Anim();
  CALL_Wait = false;
}

void registerAIWalkingJump(TypeRegistry& r) {
  using AI = AI_Walking_Jump;
  r.add<AI>("AI_Walking_Jump")
      .field("Target1", &AI::Target1)
      .field("BotAnimator", &AI::BotAnimator)
      .field("IS_Run", &AI::IS_Run)
      .field("zSpeed", &AI::zSpeed)
      .field("way", &AI::way)
      .field("IS_Win", &AI::IS_Win)
      .field("CALL_Wait", &AI::CALL_Wait)
      .op("Run_AI_Anim", &AI::Run_AI_Anim);
}

}  // namespace ft::glass
