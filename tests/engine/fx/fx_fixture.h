// A world with the fx module installed, a captured log and helpers to build emitters.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/world.h"
#include "fx/fx.h"

namespace ft::test {

inline constexpr float kFrame = 1.0f / 60;

class FxTest : public ::testing::Test {
 protected:
  FxTest() {
    registerFxTypes(TypeRegistry::global());
    world.logHub().setEcho(false);
    world.logHub().addSink([this](std::string_view l) { lines.emplace_back(l); });
    fx = &installFx(world);
  }

  // An emitter configured before it wakes, as a scene load does it.
  ParticleSystem& emitter(const std::function<void(ParticleSystem&)>& setup,
                          Transform* parent = nullptr) {
    world.beginConstruction();
    GameObject& o = world.createObject("Emitter", parent);
    auto* ps = o.addComponent<ParticleSystem>();
    setup(*ps);
    world.endConstruction();
    return *ps;
  }

  void run(float seconds, float dt = kFrame) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.step(dt);
  }

  World world;
  FxSystem* fx = nullptr;
  std::vector<std::string> lines;
};

// Emits only what the case sets: no rate, no burst, long-lived particles.
inline void quiet(ParticleSystem& ps) {
  ps.rateOverTime = 0;
  ps.burstCount = 0;
  ps.startLifetime = 100;
  ps.duration = 100;
}

}  // namespace ft::test
