/*
 * Runs one emitter: play starts a cycle and its burst, simulate moves and ages the particles and
 * then emits new ones, and emit draws them from the FxSystem's random source. OnEnable must join
 * the FxSystem before it plays, since emit does nothing while fx_ is null. Particles are stored in
 * world space or in the emitter's frame depending on simulationSpace, and worldPosition hides the
 * difference.
 */
#include "fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/world.h"
#include "fx/fx_system.h"

namespace ft {

namespace {

// Keeps a looping system with a zero duration from cycling without end inside one frame.
constexpr float kMinDuration = 0.01f;

enum class Shape { Cone, Sphere, Box, Point };

Shape shapeOf(const std::string& s) {
  if (s == "cone") return Shape::Cone;
  if (s == "sphere") return Shape::Sphere;
  if (s == "box") return Shape::Box;
  return Shape::Point;
}

Color lerpColor(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// A unit vector within `halfAngleDeg` of +Z, uniform over the spherical cap.
Vec3 coneDirection(RandomSource& r, float halfAngleDeg) {
  float cosMax = std::cos(clamp(halfAngleDeg, 0, 180) * kDeg2Rad);
  // Uniform z gives equal area on the sphere. At 180 degrees cosMax is -1 and z spans the whole
  // sphere; at 0 it is 1 and the result is +Z.
  float z = cosMax + (1 - cosMax) * r.value();
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  float phi = r.value() * 2 * kPi;
  return {s * std::cos(phi), s * std::sin(phi), z};
}

}  // namespace

bool ParticleSystem::worldSpace() const {
  return simulationSpace == "world";
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  if (worldSpace()) return p.position;
  const Transform& t = transform();
  // No scale here: emit has already applied it to the spawn position.
  return t.position() + t.rotation() * p.position;
}

void ParticleSystem::play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  emit(burstCount);
}

void ParticleSystem::stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::clear() {
  particles_.clear();
}

int ParticleSystem::capacityLeft() const {
  // If maxParticles drops from 10 to 5 with 8 alive, this gives 0, not -3, and the extra particles
  // live out their time.
  return std::max(0, std::max(0, maxParticles) - particleCount());
}

void ParticleSystem::emit(int count) {
  if (!fx_ || startLifetime <= 0) return;
  count = std::min(count, capacityLeft());
  if (count <= 0) return;
  if (simulationSpace != "world" && simulationSpace != "local" && !warnedSpace_) {
    warnedSpace_ = true;
    world().logHub().write("ParticleSystem on '" + gameObject().name() +
                           "': unknown simulationSpace '" + simulationSpace +
                           "' (world, local); simulating in local space");
  }
  Shape sh = shapeOf(shape);
  if (sh == Shape::Point && !warnedShape_) {
    warnedShape_ = true;
    world().logHub().write("ParticleSystem on '" + gameObject().name() + "': unknown shape '" +
                           shape + "' (cone, sphere, box); emitting from a point");
  }
  const Transform& t = transform();
  const bool inWorld = worldSpace();
  const Vec3 origin = t.position();
  const Quat rot = t.rotation();
  const Vec3 scl = t.lossyScale();
  RandomSource& r = fx_->random();
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vec3 pos, dir = Vec3::forward();
    switch (sh) {
      case Shape::Cone: {
        float a = r.value() * 2 * kPi;
        // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        float rr = std::max(0.0f, radius) * std::sqrt(r.value());
        pos = {rr * std::cos(a), rr * std::sin(a), 0};
        dir = coneDirection(r, angle);
        break;
      }
      case Shape::Sphere: {
        dir = coneDirection(r, 180);
        // The cube root does the same for a volume: a draw of 0.125 gives half the radius.
        pos = dir * (std::max(0.0f, radius) * std::cbrt(r.value()));
        break;
      }
      case Shape::Box: {
        float x = r.value() - 0.5f, y = r.value() - 0.5f, z = r.value() - 0.5f;
        pos = {x * size.x, y * size.y, z * size.z};
        break;
      }
      case Shape::Point:
        break;
    }
    Particle p;
    p.position = scale(pos, scl);
    p.velocity = dir * startSpeed;
    if (inWorld) {
      p.position = origin + rot * p.position;
      p.velocity = rot * p.velocity;
    }
    p.size = startSize;
    p.color = startColor;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  if (!particles_.empty()) {
    Vec3 g = fx_ ? fx_->gravity() * gravity : Vec3{};
    // Local particles store velocity in the emitter's frame, so world gravity is turned by the
    // inverse rotation to still pull down.
    if (!worldSpace()) g = transform().rotation().conjugate() * g;
    const Vec3 dv = g * dt;
    for (Particle& p : particles_) {
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      p.velocity += dv;
      p.position += p.velocity * dt;
      p.color = lerpColor(startColor, endColor, p.age / p.lifetime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  }
  // Emission, split at cycle ends so the rate and the bursts land in the right cycle.
  const float cycle = std::max(duration, kMinDuration);
  float left = dt;
  // With a cycle of 5 s, cycleTime_ at 4.9 and dt 0.3, the first turn covers 0.1 s and ends the
  // cycle; a looping system then bursts and the second turn emits for the remaining 0.2 s.
  while (emitting_ && left > 0) {
    float span = std::min(left, cycle - cycleTime_);
    emitDebt_ += std::max(0.0f, rateOverTime) * span;
    // At 10 per second, a span of 0.25 s owes 2.5: two are emitted and 0.5 carries over. Particles
    // refused by the cap are not owed later.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += span;
    left -= span;
    if (cycleTime_ >= cycle) {
      cycleTime_ = 0;
      if (looping)
        emit(burstCount);
      else
        emitting_ = false;
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (FxSystem* fx = world().system<FxSystem>()) fx->add(*this);
  if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
  stop();
  clear();
  if (fx_) fx_->remove(*this);
}

void ParticleSystem::OnDestroy() {
  // fx_ is already null if OnDisable ran first.
  if (fx_) fx_->remove(*this);
}

}  // namespace ft
