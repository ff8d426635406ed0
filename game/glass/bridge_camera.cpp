#include "glass/bridge_camera.h"

#include "core/world.h"

namespace ft::glass {

Vec3 BridgeCamera::goal() const {
  Vec3 p = target->position();
  if (p.y < followBelow) p.y = followBelow;
  return p + offset;
}

void BridgeCamera::Start() {
  if (target) transform().setPosition(goal());
}

void BridgeCamera::Update() {
  if (!target) return;
  const float f = clamp01(ease * Time::deltaTime());
  const Vec3 p = transform().position();
  transform().setPosition(p + (goal() - p) * f);
}

void registerBridgeCamera(TypeRegistry& r) {
  r.add<BridgeCamera>("BridgeCamera")
      .field("target", &BridgeCamera::target)
      .field("offset", &BridgeCamera::offset)
      .field("ease", &BridgeCamera::ease)
      .field("followBelow", &BridgeCamera::followBelow);
}

}  // namespace ft::glass
