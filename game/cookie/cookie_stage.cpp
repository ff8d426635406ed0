/*
 * Stages the end of a cookie round as a one-way state machine: while carving, Update watches the
 * round manager and the execution object, then moves once to Win or Execution and stays there. The
 * frame of the change only switches objects and records starting values; the timed effects begin
 * on the next Update and run on frame time.
 */
#include "cookie/cookie_stage.h"

#include "audio/audio_source.h"
#include "cookie/cookie_break.h"
#include "cookie/cookie_fail_kill_player.h"
#include "cookie/cookie_game_manager.h"
#include "core/game_object.h"
#include "core/reflect.h"
#include "core/world.h"
#include "ui/graphics.h"
#include "view/mesh_renderer.h"

namespace ft {

namespace {

// The piece tagged "Cookie" of the cookie on show: the shape that was to be carved out.
GameObject* carvedShape(const Cookie_Game_Manager& gm) {
  GameObject* cookie = gm.selectedCookie();
  if (!cookie) return nullptr;
  for (Cookie_Break* p : cookie->getComponentsInChildren<Cookie_Break>())
    if (p->gameObject().compareTag("Cookie")) return &p->gameObject();
  return nullptr;
}

}  // namespace

void Cookie_Stage::Update() {
  const Cookie_Game_Manager* gm = Cookie_Game_Manager::instance.get();
  if (!gm) return;
  const float dt = Time::deltaTime();
  switch (stage_) {
    case Stage::Carving:
      // Runs before the outcome is tested, because carving is the last stage that recolours
      // pieces: the piece that decides the round still gets its material.
      markBroken(*gm);
      if (gm->outcome() == RoundOutcome::Won) {
        stage_ = Stage::Win;
        endCarving();
        for (const Ref<GameObject>& o : Show_On_Win)
          if (o) o->SetActive(true);
        if (GameObject* s = carvedShape(*gm)) {
          shape_ = s;
          // The rise is measured from this stored position each frame, so rounding errors do not
          // add up.
          shapeFrom_ = s->transform().localPosition();
        }
      } else if (Execution && Execution->gameObject().activeInHierarchy()) {
        stage_ = Stage::Execution;
        endCarving();
        // The sound may have played before, so the shot is recognised by a change from this count,
        // not by a count above zero.
        shotsBefore_ = Execution->Shoot_sound ? Execution->Shoot_sound->playCount() : 0;
      }
      return;
    case Stage::Execution:
      if (sinceShot_ < 0 && Execution && Execution->Shoot_sound &&
          Execution->Shoot_sound->playCount() != shotsBefore_)
        sinceShot_ = 0;
      else if (sinceShot_ >= 0)
        sinceShot_ += dt;
      flash();
      return;
    case Stage::Win:
      sinceWin_ += dt;
      present(dt);
      return;
  }
}

void Cookie_Stage::markBroken(const Cookie_Game_Manager& gm) {
  GameObject* cookie = gm.selectedCookie();
  // Once as many pieces are recoloured as the manager counts broken, the walk over the children is
  // skipped until Current_Break grows again.
  if (Broken_Material.empty() || !cookie || marked_ >= gm.Current_Break) return;
  for (Cookie_Break* p : cookie->getComponentsInChildren<Cookie_Break>()) {
    if (!p->touched()) continue;
    auto* r = p->gameObject().getComponent<MeshRenderer>();
    if (r && r->materialCount() > 0 && r->material(0) != Broken_Material) {
      r->setMaterial(0, Broken_Material);
      ++marked_;
    }
  }
}

void Cookie_Stage::endCarving() {
  for (const Ref<GameObject>& o : Hide_On_End)
    if (o) o->SetActive(false);
}

void Cookie_Stage::flash() {
  Image* f = Flash.get();
  if (!f || sinceShot_ < 0) return;
  // The alpha falls in a straight line from the shot: with the defaults, 0.225 s is half of 0.45
  // s, so alpha is 0.4. A duration of zero or less counts as fully faded.
  const float fade = Flash_Seconds > 0 ? static_cast<float>(sinceShot_) / Flash_Seconds : 1;
  const float a = Flash_Alpha * (1 - clamp01(fade));
  f->color.a = a;
  f->gameObject().SetActive(a > 0);
}

void Cookie_Stage::present(float dt) {
  GameObject* s = shape_.get();
  if (!s) return;
  // With the defaults, 0.4 s gives t = 0.5 and eased = 0.75, a lift of 0.225. After 0.8 s the
  // clamp holds the shape at the top while it goes on turning.
  const float t = Lift_Seconds > 0 ? clamp01(static_cast<float>(sinceWin_) / Lift_Seconds) : 1;
  const float eased = 1 - (1 - t) * (1 - t);  // quick at first, settling at the top
  s->transform().setLocalPosition(shapeFrom_ + Vec3{0, Lift_Height * eased, 0});
  s->transform().rotate({0, Spin_Speed * dt, 0});
}

void registerCookieStage(TypeRegistry& r) {
  using S = Cookie_Stage;
  r.add<S>("Cookie_Stage")
      .field("Execution", &S::Execution)
      .field("Broken_Material", &S::Broken_Material)
      .field("Hide_On_End", &S::Hide_On_End)
      .field("Flash", &S::Flash)
      .field("Flash_Alpha", &S::Flash_Alpha)
      .field("Flash_Seconds", &S::Flash_Seconds)
      .field("Show_On_Win", &S::Show_On_Win)
      .field("Lift_Height", &S::Lift_Height)
      .field("Lift_Seconds", &S::Lift_Seconds)
      .field("Spin_Speed", &S::Spin_Speed);
}

}  // namespace ft
