/*
 * Watches the player and, once it dies or wins, drives the camera pose, flash, blood pool and
 * labels from one clock, since_. Start has to run first, because it records the pool scale and
 * label offsets that the later frames work from. Update picks the stage, advances the clock, then
 * applies that stage's effects. Death can still turn into Win, but Win is final.
 */
#include "redlight/outcome_stage.h"

#include "core/reflect.h"
#include "core/world.h"
#include "redlight/player_movement.h"
#include "ui/graphics.h"
#include "ui/rect.h"

namespace ft {

namespace {

// The runner's fall routine: the shot 0.3 s after the death rule, the fall 0.3 s later.
constexpr double kShotAfter = 0.3;
constexpr double kFallAfter = 0.6;
constexpr float kStepSeconds = 0.35f;

}  // namespace

void Outcome_Stage::Start() {
  stage_ = Stage::Follow;
  if (GameObject* pool = Blood_Pool.get()) {
    poolScale_ = pool->transform().localScale();
    pool->SetActive(false);
  }
  // An unset label still gets an entry, so that stepFrom_ and Step_Aside share their indices.
  stepFrom_.clear();
  for (const Ref<UIRect>& r : Step_Aside) stepFrom_.push_back(r ? r->offset : Vec2{});
}

void Outcome_Stage::Update() {
  PlayerMovement* p = Player.get();
  if (!p) return;
  const float dt = Time::deltaTime();
  if (stage_ == Stage::Follow) {
    // A win during the fall routine still wins: the win pose takes over from death.
    if (p->is_Win) {
      stage_ = Stage::Win;
      since_ = 0;
      for (const Ref<GameObject>& o : Show_On_Win)
        if (o) o->SetActive(true);
    } else if (p->isDying) {
      stage_ = Stage::Death;
      since_ = 0;
    } else {
      return;
    }
  } else if (stage_ == Stage::Death && p->is_Win) {
    stage_ = Stage::Win;
    since_ = 0;
    // The win branch below returns before the pool code, so a pool hidden here is not shown again.
    if (GameObject* pool = Blood_Pool.get()) pool->SetActive(false);
    for (const Ref<GameObject>& o : Show_On_Win)
      if (o) o->SetActive(true);
  }
  since_ += dt;

  stepAside(clamp01(static_cast<float>(since_) / kStepSeconds));
  if (stage_ == Stage::Win) {
    poseToward(Win_Position, Win_Angles, dt);
    return;
  }
  poseToward(Death_Position, Death_Angles, dt);
  if (Image* f = Flash.get()) {
    const double t = since_ - kShotAfter;
    // Zero before the shot, full at it, then a straight fade: with the default fields, 0.55 s into
    // the stage t is 0.25, half the fade, and alpha is 0.375.
    const float a = t < 0 ? 0 : Flash_Alpha * (1 - clamp01(static_cast<float>(t) / Flash_Seconds));
    f->color.a = a;
    f->gameObject().SetActive(a > 0);
  }
  if (GameObject* pool = Blood_Pool.get()) {
    const double t = since_ - kFallAfter;
    if (t >= 0) {
      if (!pool->activeSelf()) pool->SetActive(true);
      // Spreads fast, then slower, as a pool does.
      const float g = clamp01(static_cast<float>(t) / Pool_Grow_Seconds);
      // The pool starts at 15 % of its recorded width; at g = 0.5, k is 0.15 + 0.85 * 0.75 =
      // 0.7875. Height is not scaled.
      const float k = 0.15f + 0.85f * (1 - (1 - g) * (1 - g));
      pool->transform().setLocalScale({poolScale_.x * k, poolScale_.y, poolScale_.z * k});
    }
  }
}

void Outcome_Stage::poseToward(Vec3 pos, Vec3 angles, float dt) {
  Transform& t = transform();
  // Each frame covers a share of the remaining way: Ease 2.5 and a 0.02 s frame give 5 %. The
  // clamp keeps a long frame from overshooting the pose.
  const float k = clamp01(Ease * dt);
  t.setLocalPosition(lerp(t.localPosition(), pos, k));
  t.setLocalRotation(slerp(t.localRotation(), Quat::euler(angles), k));
}

// Offsets are computed from the recorded start, not added up, so repeated calls at t = 1 leave the
// labels in place. At t = 0.5, e is 0.75 and a 430 step has moved 322.5.
void Outcome_Stage::stepAside(float t) {
  const float e = 1 - (1 - t) * (1 - t);
  for (size_t i = 0; i < Step_Aside.size() && i < stepFrom_.size(); ++i)
    if (UIRect* r = Step_Aside[i].get())
      r->offset = {stepFrom_[i].x + Step_Offset.x * e, stepFrom_[i].y + Step_Offset.y * e};
}

void registerOutcomeStage(TypeRegistry& r) {
  using S = Outcome_Stage;
  r.add<S>("Outcome_Stage")
      .field("Player", &S::Player, Need::Required)
      .field("Death_Position", &S::Death_Position)
      .field("Death_Angles", &S::Death_Angles)
      .field("Win_Position", &S::Win_Position)
      .field("Win_Angles", &S::Win_Angles)
      .field("Ease", &S::Ease)
      .field("Flash", &S::Flash)
      .field("Flash_Alpha", &S::Flash_Alpha)
      .field("Flash_Seconds", &S::Flash_Seconds)
      .field("Blood_Pool", &S::Blood_Pool)
      .field("Pool_Grow_Seconds", &S::Pool_Grow_Seconds)
      .field("Show_On_Win", &S::Show_On_Win)
      .field("Step_Aside", &S::Step_Aside)
      .field("Step_Offset", &S::Step_Offset);
}

}  // namespace ft
