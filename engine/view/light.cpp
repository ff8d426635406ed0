/*
 * Gives the light's direction and finds the sun by scanning the current world's objects on each
 * call.
 */
#include "view/light.h"

#include "core/world.h"

namespace ft {

Vec3 Light::direction() const {
  return transform().forward();
}

Light* Light::main() {
  World* w = World::current();
  if (!w) return nullptr;
  for (GameObject* o : w->objects()) {
    if (!o->activeInHierarchy()) continue;
    for (Light* l : o->getComponents<Light>())
      if (l->enabled()) return l;
  }
  return nullptr;
}

}  // namespace ft
