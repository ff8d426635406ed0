/*
 * The body's velocity is sampled on each physics step, and a contact with a panel uses that sample
 * to slow the body before deciding whether the panel breaks. A break then clears the running flag
 * of the jumper or bot and plays the fall sound.
 */
#include "glass/glass_breaker.h"

#include "audio/audio_source.h"
#include "core/world.h"
#include "glass/ai_walking_jump.h"
#include "glass/break_glass.h"
#include "glass/bridge_player.h"
#include "glass/glass_game_manager.h"
#include "physics/rigidbody.h"

namespace ft::glass {

void GlassBreaker::Awake() {
  rb_ = gameObject().getComponent<Rigidbody>();
}

void GlassBreaker::FixedUpdate() {
  // By the time the contact is reported, the collision has already changed the body's velocity, so
  // the earlier value is kept here.
  if (Rigidbody* rb = rb_.get()) vel = rb->velocity();
}

void GlassBreaker::OnCollisionEnter(const Contact& c) {
  BreakGlass* panel = c.other ? c.other->getComponent<BreakGlass>() : nullptr;
  if (!panel) return;
  g = panel;
  Rigidbody* rb = rb_.get();
  if (rb) rb->setVelocity(vel * panel->SlowdownCoefficient);
  const float v = c.relativeVelocity.length();
  const float mass = rb ? rb->mass() : 0;
  // With both thresholds at 2, a landing at 1.5 with mass 2 fails the velocity test but passes the
  // impulse test, 3 >= 2. A body without a Rigidbody counts as mass 0.
  const bool breaks = (panel->BreakByVelocity && v >= panel->BreakVelocity) ||
                      (panel->BreakByImpulse && v * mass >= panel->BreakImpulse);
  if (!breaks) return;
  panel->BreakIt();
  GameObject& self = gameObject();
  if (self.compareTag("Player")) {
    if (auto* p = self.getComponent<Player>()) p->ISGAME_Running = false;
  } else if (self.compareTag("Bot")) {
    if (auto* bot = self.getComponent<AI_Walking_Jump>()) {
      bot->IS_Win = true;
      bot->IS_Run = false;
    }
  }
  if (Glass_GameManager* gm = Glass_GameManager::instance.get())
    if (gm->FallDown_sound) gm->FallDown_sound->play();
}

void registerGlassBreaker(TypeRegistry& r) {
  r.add<GlassBreaker>("GlassBreaker").field("vel", &GlassBreaker::vel).field("g", &GlassBreaker::g);
}

}  // namespace ft::glass
