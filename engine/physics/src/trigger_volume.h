// Private to the physics module: a trigger's side of the quick overlap test.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace ft::physics_detail {

// The trigger's side of the quick test, worked out once per trigger and scan.
struct Volume {
  const btCollisionObject* co = nullptr;
  btTransform inv;
  bool box = false, sphere = false;
  btVector3 half;
  btScalar r2 = 0;
  btVector3 lo, hi;  // its bounding box

  explicit Volume(const btCollisionObject& trigger) {
    co = &trigger;
    const btCollisionShape* ts = trigger.getCollisionShape();
    const int type = ts->getShapeType();
    box = type == BOX_SHAPE_PROXYTYPE;
    sphere = type == SPHERE_SHAPE_PROXYTYPE;
    inv = trigger.getWorldTransform().inverse();
    if (box) half = static_cast<const btBoxShape*>(ts)->getHalfExtentsWithMargin();
    if (sphere) {
      const btScalar r = static_cast<const btSphereShape*>(ts)->getRadius();
      r2 = r * r;
    }
    ts->getAabb(trigger.getWorldTransform(), lo, hi);
  }
  bool inside(const btVector3& w) const {
    btVector3 p = inv(w);
    if (box)
      return btFabs(p.x()) < half.x() && btFabs(p.y()) < half.y() && btFabs(p.z()) < half.z();
    return p.length2() < r2;
  }
};

}  // namespace ft::physics_detail
