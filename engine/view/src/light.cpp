/*
 * Picks the first active and enabled light, and lists each light with the ViewSystem from attach
 * to detach. A disabled light therefore stays listed, which is why main() tests every entry.
 */
#include "view/light.h"

#include "core/world.h"
#include "view/view_system.h"

namespace ft {

Vec3 Light::direction() const {
  return transform().forward();
}

Light* Light::main() {
  World* w = World::current();
  if (!w) return nullptr;
  if (ViewSystem* vs = w->system<ViewSystem>()) {
    for (Light* l : vs->lights())
      if (l->isActiveAndEnabled()) return l;
    return nullptr;
  }
  // The same test in two halves: the object's state first, then each component's own flag.
  for (GameObject* o : w->objects()) {
    if (!o->activeInHierarchy()) continue;
    for (Light* l : o->getComponents<Light>())
      if (l->enabled()) return l;
  }
  return nullptr;
}

void Light::onAttached() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->add(*this);
}
void Light::onDetached() {
  if (ViewSystem* vs = world().system<ViewSystem>()) vs->remove(*this);
}

}  // namespace ft
