/*
 * Describes ParticleSystem to a TypeRegistry so that scenes and copies can handle it by name. Each
 * entry pairs a string with a part of the component: fields with data members, operations with
 * methods, and readings with getters.
 */
#include "core/reflect.h"
#include "fx/fx.h"

namespace ft {

// A new public setting on ParticleSystem needs a line here before scenes can set it. isPlaying and
// isEmitting are readings because their state is private and changes through play, stop and
// simulate.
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
