// The particle service: steps every active ParticleSystem of its world in scaled time.
//
//   installFx(world);                                  // once; idempotent
//   for (ParticleSystem* ps : world.system<FxSystem>()->emitters()) ...   // renderer
//
// Rules: at time scale 0 nothing moves, ages or emits. Random draws come from the
// system's own stream, seeded from the world's RandomSource when installed, so a seed
// gives the same particles every run and emitting particles never shifts the game's draws.
#pragma once

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "core/ref.h"
#include "core/world.h"
#include "fx/particle_system.h"

namespace ft {

class FxSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Fx; }
  explicit FxSystem(uint64_t seed = 1) : random_(seed) {}

  void update(float dt) override;

  // Systems that are simulated now (active objects, enabled components), in the order
  // they became active.
  std::vector<ParticleSystem*> emitters() const;
  size_t liveParticles() const;

  // World gravity the `gravity` multiplier scales; (0, -9.81, 0) by default.
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g) { gravity_ = g; }

  RandomSource& random() { return random_; }
  void reseed(uint64_t seed) { random_.reseed(seed); }

  // ParticleSystem calls these from OnEnable / OnDisable.
  void add(ParticleSystem& ps);
  void remove(ParticleSystem& ps);

 private:
  std::vector<Ref<ParticleSystem>> systems_;
  Vec3 gravity_{0, -9.81f, 0};
  RandomSource random_;
};

}  // namespace ft
