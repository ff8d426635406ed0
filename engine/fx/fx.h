// The fx module: particle systems (ParticleSystem) and their service (FxSystem).
//
//   installFx(world);                          // adds the FxSystem once
//   registerFxTypes(TypeRegistry::global());   // "ParticleSystem" for scenes and copies
//
// Scene fields of "ParticleSystem": playOnAwake, looping, duration, rateOverTime,
// burstCount, startLifetime, startSpeed, startSize, startColor, endColor, gravity,
// shape, angle, radius, size, simulationSpace, maxParticles; operations play, stop, clear.
// Rules: particles live in scaled time and draw from the FxSystem's own random source,
// seeded once from the world's, so emission never shifts the game's draws; the renderer
// reads FxSystem::emitters().
#pragma once

#include "fx/fx_system.h"
#include "fx/particle_system.h"

namespace ft {

class TypeRegistry;
class World;

// Adds the FxSystem to `w` unless it has one; returns it.
FxSystem& installFx(World& w);
void registerFxTypes(TypeRegistry& r);

}  // namespace ft
