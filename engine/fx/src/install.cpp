#include "core/reflect.h"
#include "core/world.h"
#include "fx/fx.h"

namespace ft {

FxSystem& installFx(World& w) {
  if (FxSystem* s = w.system<FxSystem>()) return *s;
  // One draw from the world's source: the world's seed decides the particles, and
  // later emission never shifts the draws the game makes.
  FxSystem& fx = w.addSystem<FxSystem>(w.random().next());
  for (GameObject* o : w.objects())
    for (ParticleSystem* ps : o->getComponents<ParticleSystem>())
      if (ps->isActiveAndEnabled()) fx.add(*ps);
  return fx;
}

}  // namespace ft
