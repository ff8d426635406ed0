/*
 * Picks the camera to view from and converts between screen pixels, world space and GL's view and
 * clip space. The two screen conversions share one convention: pixel y runs down from the top, the
 * camera looks along its own +Z, and fieldOfView is the full vertical angle in degrees. viewMatrix
 * flips Z and projectionMatrix expects that flip, so the two belong together.
 */
#include "view/camera.h"

#include <cmath>

#include "core/world.h"
#include "view/view_system.h"

namespace ft {

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* first = nullptr;
  if (ViewSystem* vs = w->system<ViewSystem>()) {
    for (Camera* c : vs->cameras()) {
      if (!c->isActiveAndEnabled()) continue;
      // A tagged camera wins at once; the first usable one is only the fallback, so the walk
      // cannot stop there.
      if (c->gameObject().compareTag("MainCamera")) return c;
      if (!first) first = c;
    }
    return first;
  }
  for (GameObject* o : w->objects()) {
    if (!o->activeInHierarchy()) continue;
    for (Camera* c : o->getComponents<Camera>()) {
      if (!c->enabled()) continue;
      if (o->compareTag("MainCamera")) return c;
      if (!first) first = c;
    }
  }
  return first;
}

Ray Camera::screenPointToRay(Vec2 px) const {
  Vec2 size = world().screenSize();
  float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  // Pixels become -1..1 with y turned up: on an 800x600 screen, (400, 150) gives ndcX 0 and ndcY
  // 0.5.
  float ndcX = size.x > 0 ? (px.x / size.x) * 2 - 1 : 0;
  float ndcY = size.y > 0 ? 1 - (px.y / size.y) * 2 : 0;
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  Vec3 local{ndcX * t * aspect, ndcY * t, 1};
  const Transform& tr = transform();
  return Ray{tr.position(), tr.transformDirection(local).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  Vec2 size = world().screenSize();
  float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const Transform& tr = transform();
  Vec3 local = tr.rotation().conjugate() * (w - tr.position());
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // Too close to the camera's plane to divide by z. A point behind the camera still gets x and y,
  // mirrored, so read the sign of the returned z before using them.
  if (std::fabs(local.z) < 1e-6f) return {0, 0, 0};
  float ndcX = local.x / (local.z * t * aspect), ndcY = local.y / (local.z * t);
  return {(ndcX + 1) * 0.5f * size.x, (1 - ndcY) * 0.5f * size.y, local.z};
}

Mat4 Camera::viewMatrix() const {
  // Our frame is left-handed (+Z forward); GL looks down -Z, so flip Z after the inverse.
  Mat4 inv = Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
  Mat4 flip;
  flip.m[10] = -1;
  return flip * inv;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  Mat4 p;
  // With the flipped view, z = -nearClip lands on -1 and z = -farClip on +1 after the divide by w,
  // which m[11] sets to -z.
  p.m[0] = f / aspect;
  p.m[5] = f;
  p.m[10] = (farClip + nearClip) / (nearClip - farClip);
  p.m[11] = -1;
  p.m[14] = 2 * farClip * nearClip / (nearClip - farClip);
  p.m[15] = 0;
  return p;
}

void Camera::onAttached() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->add(*this);
}
void Camera::onDetached() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->remove(*this);
}

}  // namespace ft
