// Particle systems: rain, snow, muzzle flashes, crumbs and blood, simulated in
// scaled game time by the FxSystem and drawn by the renderer as coloured points.
//
//   auto* ps = obj.addComponent<ParticleSystem>();
//   ps->looping = false; ps->burstCount = 12; ps->rateOverTime = 0;
//   ps->play();                       // the burst is emitted now
//   for (const Particle& p : ps->particles()) draw(ps->worldPosition(p), p.size, p.color);
//
// Rules and limits:
// - A system simulates only while its object is active and the component enabled, and
//   only when the world has an FxSystem (installFx). Deactivating the object stops it and
//   clears its particles; activating it again plays it when playOnAwake is set.
// - play() starts a new emission cycle (time 0, burst emitted again) even while playing,
//   so each shot gets its own flash; live particles keep going. stop() ends emission and
//   lets live particles finish; clear() removes the live particles.
// - A cycle lasts `duration` seconds. Looping systems start a new cycle (with its burst)
//   when one ends; others stop emitting and stop playing once the last particle dies.
// - Shapes are "cone" (disc of `radius` at the emitter, directions within `angle`
//   degrees of its forward +Z), "sphere" (ball of `radius`, directions outward) and
//   "box" (`size`, centred, directions along forward +Z). Spawn volumes follow the
//   emitter's scale; speeds are in world units. An unknown shape logs one line and
//   emits from the emitter's position along forward.
// - simulationSpace "world": particles stay where they were emitted when the emitter
//   moves; "local": they move with it. Anything else is treated as "local" (one log line).
// - The particle count never exceeds maxParticles (negative reads as 0); a startLifetime
//   of 0 or less emits nothing.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace ft {

struct Particle {
  Vec3 position;  // world space, or the emitter's rotated frame (see worldPosition)
  Vec3 velocity;  // same space as position
  float size = 1;
  Color color;  // startColor faded toward endColor over the lifetime
  float age = 0;
  float lifetime = 1;
};

class FxSystem;

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;       // seconds per emission cycle
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // emitted at the start of each cycle
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();  // colour at the end of the lifetime (alpha 0 fades out)
  float gravity = 0;                // multiplier of the world gravity (down)
  std::string shape = "cone";
  float angle = 25;  // cone half-angle, degrees
  float radius = 1;  // cone base and sphere radius
  Vec3 size = Vec3::one();
  std::string simulationSpace = "local";
  int maxParticles = 1000;

  void play();
  void stop();
  void clear();
  // From play() until stop(), or until a finished non-looping cycle has no particles left.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  bool worldSpace() const;
  Vec3 worldPosition(const Particle& p) const;

  // Advances the simulation; the FxSystem calls it with the scaled frame time.
  void simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void emit(int count);
  int capacityLeft() const;

  friend class FxSystem;
  FxSystem* fx_ = nullptr;  // set while the FxSystem steps this system
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
  bool warnedShape_ = false;
  bool warnedSpace_ = false;
};

}  // namespace ft
