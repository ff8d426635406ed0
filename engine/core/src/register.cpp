/*
 * Registers Transform with the type registry, giving it four properties that can be read and
 * written and four readings that have only a getter. The accessors call Transform's own methods,
 * so a position written by name takes the same path as a direct setPosition().
 */
#include "core/reflect.h"
#include "core/transform.h"

namespace ft {

void registerCoreTypes(TypeRegistry& r) {
  // Each World's constructor calls this on the shared global registry, so later calls must find
  // the type and leave.
  if (r.find("Transform")) return;
  // Transform is part of every object: no factory, and the loader writes it from the
  // object's own "position"/"rotation"/"scale" keys.
  r.add<Transform>("Transform")
      .noFactory()
      .property<Vec3>(
          "localPosition", [](const Transform& x) { return x.localPosition(); },
          [](Transform& x, Vec3 v) { x.setLocalPosition(v); })
      .property<Vec3>(
          "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
          [](Transform& x, Vec3 v) { x.setLocalEulerAngles(v); })
      .property<Vec3>(
          "localScale", [](const Transform& x) { return x.localScale(); },
          [](Transform& x, Vec3 v) { x.setLocalScale(v); })
      .property<Vec3>(
          "position", [](const Transform& x) { return x.position(); },
          [](Transform& x, Vec3 v) { x.setPosition(v); })
      .reading<Vec3>("eulerAngles", [](const Transform& x) { return x.eulerAngles(); })
      .reading<Vec3>("forward", [](const Transform& x) { return x.forward(); })
      .reading<Vec3>("right", [](const Transform& x) { return x.right(); })
      .reading<Vec3>("up", [](const Transform& x) { return x.up(); });
}

}  // namespace ft
