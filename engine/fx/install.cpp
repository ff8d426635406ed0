/*
 * Connects particle systems to a world and to the type registry. installFx creates the FxSystem
 * and hands it the systems already active, while later ones add themselves in OnEnable;
 * registerFxTypes makes the component's fields and operations reachable by name.
 */
#include "core/reflect.h"
#include "core/world.h"
#include "fx/fx.h"

namespace ft {

// A repeated call returns before the draw below, so it leaves the world's random sequence
// unchanged.
FxSystem& installFx(World& w) {
  if (FxSystem* s = w.system<FxSystem>()) return *s;
  // One draw from the world's source: the world's seed decides the particles, and
  // later emission never shifts the draws the game makes.
  FxSystem& fx = w.addSystem<FxSystem>(w.random().next());
  // Systems enabled before this point found no FxSystem in OnEnable and were not added, so without
  // this pass they would stay still until enabled again.
  for (GameObject* o : w.objects())
    for (ParticleSystem* ps : o->getComponents<ParticleSystem>())
      if (ps->isActiveAndEnabled()) fx.add(*ps);
  return fx;
}

// The strings are the keys scene files use, so renaming one breaks existing scenes.
void registerFxTypes(TypeRegistry& r) {
  r.add<ParticleSystem>("ParticleSystem")
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("shape", &ParticleSystem::shape)
      .field("angle", &ParticleSystem::angle)
      .field("radius", &ParticleSystem::radius)
      .field("size", &ParticleSystem::size)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .op("play", &ParticleSystem::play)
      .op("stop", &ParticleSystem::stop)
      .op("clear", &ParticleSystem::clear)
      .reading<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .reading<bool>("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); });
}

}  // namespace ft
