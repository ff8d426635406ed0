/*
 * Turns a tap on a cookie piece into a break: the tap is checked against the round, counted once,
 * and the piece is then lowered, tilted and handed to physics. The tagged piece requests the
 * failure first and then takes the same path.
 */
#include "cookie/cookie_break.h"

#include "audio/audio_source.h"
#include "cookie/cookie_game_manager.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/random.h"
#include "core/reflect.h"
#include "core/world.h"
#include "physics/colliders.h"
#include "physics/rigidbody.h"

namespace ft {

namespace {
constexpr float kWrongPieceSink = 0.05f;
constexpr float kBreakSink = 0.03f;
// With the upper bound excluded, the tilt is a whole degree from -5 to 4.
constexpr int kTiltMin = -5, kTiltEnd = 5;  // whole degrees, upper bound excluded

void sink(Transform& t, float by) {
  Vec3 p = t.localPosition();
  p.y -= by;
  t.setLocalPosition(p);
}
}  // namespace

void Cookie_Break::OnPointerDown() {
  if (IS_Touch) return;
  Cookie_Game_Manager* gm = Cookie_Game_Manager::instance.get();
  if (!gm || !gm->IS_GAME_RUNNING) return;  // stays tappable
  IS_Touch = true;

  if (gameObject().compareTag("Cookie")) {
    log("Game Over...");
    // Adds to the sink below, so the tagged piece ends 0.05 + 0.03 = 0.08 lower.
    sink(transform(), kWrongPieceSink);
    gm->Kill_Player_Anim_Call();  // marks the failure before the next win check
  }

  if (gm->CookieBreak_sound) gm->CookieBreak_sound->play();
  ++gm->Current_Break;
  if (gm->Break_Particle_Obj)
    world().instantiate(*gm->Break_Particle_Obj, transform().position(), transform().rotation());

  sink(transform(), kBreakSink);
  Vec3 e = transform().localEulerAngles();
  e.x = static_cast<float>(Random::range(kTiltMin, kTiltEnd));
  transform().setLocalEulerAngles(e);
  fallOut();
}

void Cookie_Break::fallOut() {
  // Done before the body is added, so it never starts with a non-convex collider.
  for (MeshCollider* c : gameObject().getComponents<MeshCollider>()) c->convex = true;
  if (!gameObject().getComponent<Rigidbody>()) gameObject().addComponent<Rigidbody>();
}

void registerCookieBreak(TypeRegistry& r) {
  r.add<Cookie_Break>("Cookie_Break").field("IS_Touch", &Cookie_Break::IS_Touch);
}

}  // namespace ft
