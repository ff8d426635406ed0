/*
 * Keeps the list of enabled particle systems and steps them in the order they were added. add and
 * remove also set and clear a system's fx_, which emit needs for its random draws.
 */
#include "fx/fx_system.h"

#include <algorithm>

namespace ft {

void FxSystem::update(float dt) {
  if (dt <= 0) return;  // time scale 0: frozen
  // Refs that read as null are skipped here and erased after the loop, so indexes hold while it
  // runs.
  for (size_t i = 0; i < systems_.size(); ++i)
    if (ParticleSystem* ps = systems_[i].get()) ps->simulate(dt);
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

std::vector<ParticleSystem*> FxSystem::emitters() const {
  std::vector<ParticleSystem*> out;
  out.reserve(systems_.size());
  for (const auto& r : systems_)
    if (ParticleSystem* ps = r.get()) out.push_back(ps);
  return out;
}

size_t FxSystem::liveParticles() const {
  size_t n = 0;
  for (const auto& r : systems_)
    if (ParticleSystem* ps = r.get()) n += ps->particles().size();
  return n;
}

void FxSystem::add(ParticleSystem& ps) {
  ps.fx_ = this;
  // A system added twice keeps its first place.
  for (const auto& r : systems_)
    if (r.get() == &ps) return;
  systems_.emplace_back(&ps);
}

void FxSystem::remove(ParticleSystem& ps) {
  ps.fx_ = nullptr;
  std::erase_if(systems_, [&](const Ref<ParticleSystem>& r) { return r.get() == &ps; });
}

}  // namespace ft
