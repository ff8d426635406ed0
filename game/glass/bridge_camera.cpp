/*
 * Each frame picks a goal position and pitch from the overview, falling or following state, then
 * moves position, pitch and overview blend toward their goals by one shared fraction. The pose
 * step writes pitch and fog to the scene. Start jumps straight to the goals, so the first view is
 * not eased.
 */
#include "glass/bridge_camera.h"

#include "core/world.h"
#include "view/camera.h"

namespace ft::glass {

bool BridgeCamera::overview() const {
  const GameObject* o = overviewWhile.get();
  return o && o->activeInHierarchy();
}

bool BridgeCamera::falling() const {
  return target && target->position().y < followBelow;
}

// Outside the overview this reads the target, so callers check it first. With followBelow at -2
// and a target at y = -5, the height is held at -2 and an offset of 3.2 puts the rig at 1.2.
Vec3 BridgeCamera::goal() const {
  if (overview()) return overviewPosition;
  Vec3 p = target->position();
  if (p.y < followBelow) p.y = followBelow;
  return p + (falling() ? fallOffset : offset);
}

float BridgeCamera::goalPitch() const {
  if (overview()) return overviewPitch;
  return falling() ? fallPitch : 0;
}

void BridgeCamera::pose() {
  transform().setRotation(Quat::euler({pitch_, 0, 0}));
  if (Camera* c = camera_.get()) c->fogDensity = fog_ + (overviewFog - fog_) * blend_;
}

void BridgeCamera::Start() {
  camera_ = gameObject().getComponentInChildren<Camera>();
  // The camera's own density must be saved before pose() first overwrites it, as every later blend
  // starts from this value.
  if (Camera* c = camera_.get()) fog_ = c->fogDensity;
  if (target) transform().setPosition(goal());
  blend_ = overview() ? 1 : 0;
  pitch_ = goalPitch();
  pose();
}

void BridgeCamera::Update() {
  if (!target) return;
  // With ease 4, a frame of 0.02 s covers 0.08 of the way. A 0.5 s frame would give 2, and the
  // clamp to 1 makes it land on the goal instead of overshooting.
  const float f = clamp01(ease * Time::deltaTime());
  const Vec3 p = transform().position();
  transform().setPosition(p + (goal() - p) * f);
  blend_ += ((overview() ? 1.0f : 0.0f) - blend_) * f;
  pitch_ += (goalPitch() - pitch_) * f;
  pose();
}

void registerBridgeCamera(TypeRegistry& r) {
  r.add<BridgeCamera>("BridgeCamera")
      .field("target", &BridgeCamera::target)
      .field("offset", &BridgeCamera::offset)
      .field("ease", &BridgeCamera::ease)
      .field("followBelow", &BridgeCamera::followBelow)
      .field("overviewWhile", &BridgeCamera::overviewWhile)
      .field("overviewPosition", &BridgeCamera::overviewPosition)
      .field("overviewPitch", &BridgeCamera::overviewPitch)
      .field("overviewFog", &BridgeCamera::overviewFog)
      .field("fallOffset", &BridgeCamera::fallOffset)
      .field("fallPitch", &BridgeCamera::fallPitch);
}

}  // namespace ft::glass
