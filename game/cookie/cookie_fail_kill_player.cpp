/*
 * Plays the execution that ends a lost round. Enabling the component starts a timed routine of
 * shot, fall and game over, while Update separately eases the camera toward a target pose on each
 * frame.
 */
#include "cookie/cookie_fail_kill_player.h"

#include <algorithm>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "cookie/cookie_game_manager.h"
#include "core/game_object.h"
#include "core/reflect.h"
#include "core/world.h"
#include "fx/particle_system.h"

namespace ft {

namespace {
constexpr double kAimSeconds = 2.0;
constexpr double kShotToFall = 0.2;
constexpr double kFallToOver = 0.1;
constexpr float kGlideRate = 1.2f;  // per second of game time
constexpr const char* kFallClip = "Armature|puddle_fall";

// a + (b - a) t per component, written so that t = 1 lands exactly on b.
float glide(float a, float b, float t) {
  return a * (1 - t) + b * t;
}
Vec3 glide(Vec3 a, Vec3 b, float t) {
  return {glide(a.x, b.x, t), glide(a.y, b.y, t), glide(a.z, b.z, t)};
}
}  // namespace

void Cookie_Fail_Kill_Player::OnEnable() {
  startRoutine(waitfor_Kill());
}

// The waits add up to 2.0 + 0.2 + 0.1 = 2.3 s before GameOver. A null reference skips only its own
// effect, so the round still ends.
Routine Cookie_Fail_Kill_Player::waitfor_Kill() {
  co_await wait(kAimSeconds);
  if (Muzzel_Effect_Obj)
    if (auto* flash = Muzzel_Effect_Obj->getComponent<ParticleSystem>()) flash->play();
  if (Shoot_sound) Shoot_sound->play();
  co_await wait(kShotToFall);
  if (PlayerAnim) PlayerAnim->play(kFallClip);
  if (Blood_Particle) Blood_Particle->play();
  co_await wait(kFallToOver);
  if (Cookie_Game_Manager* gm = Cookie_Game_Manager::instance.get()) gm->GameOver();
}

void Cookie_Fail_Kill_Player::Update() {
  if (!Main_Cam || !Target_Cam_POS) return;
  // The share of the remaining distance covered this frame: 1.2 * 0.02 s = 0.024, so the camera
  // slows as it nears the target. The clamp makes a frame longer than about 0.83 s land on the
  // target instead of overshooting.
  const float t = std::clamp(kGlideRate * Time::deltaTime(), 0.0f, 1.0f);
  Transform& cam = Main_Cam->transform();
  const Transform& target = Target_Cam_POS->transform();
  cam.setPosition(glide(cam.position(), target.position(), t));
  cam.setEulerAngles(glide(cam.eulerAngles(), target.eulerAngles(), t));
}

void registerCookieFailKillPlayer(TypeRegistry& r) {
  using K = Cookie_Fail_Kill_Player;
  // Applied to every reference below except Blood_Particle.
  constexpr Need kReq = Need::Required;
  r.add<K>("Cookie_Fail_Kill_Player")
      .field("Main_Cam", &K::Main_Cam, kReq)
      .field("Target_Cam_POS", &K::Target_Cam_POS, kReq)
      .field("Muzzel_Effect_Obj", &K::Muzzel_Effect_Obj, kReq)
      .field("PlayerAnim", &K::PlayerAnim, kReq)
      .field("Shoot_sound", &K::Shoot_sound, kReq)
      .field("Blood_Particle", &K::Blood_Particle);
}

}  // namespace ft
