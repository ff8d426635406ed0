#include "core/world.h"
#include "view/view.h"

namespace ft {

ViewSystem& installView(World& world) {
  if (ViewSystem* s = world.system<ViewSystem>()) return *s;
  ViewSystem& sys = world.addSystem<ViewSystem>();
  // Components enabled before the system existed join it now.
  for (GameObject* o : world.objects()) {
    for (Camera* c : o->getComponents<Camera>()) sys.add(*c);
    for (Light* c : o->getComponents<Light>()) sys.add(*c);
    for (MeshRenderer* c : o->getComponents<MeshRenderer>())
      if (c->isActiveAndEnabled()) sys.add(*c);
  }
  return sys;
}

}  // namespace ft
