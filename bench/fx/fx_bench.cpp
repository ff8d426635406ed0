// Cost of one frame of particle simulation: weather at its cap, and many small bursts.
#include <benchmark/benchmark.h>

#include "core/world.h"
#include "fx/fx.h"

namespace {

using namespace ft;

// `systems` emitters, each held at `perSystem` live particles, stepped one 1/60 s frame.
void BM_FxFrame(benchmark::State& state) {
  const int systems = static_cast<int>(state.range(0));
  const int perSystem = static_cast<int>(state.range(1));
  World w;
  w.logHub().setEcho(false);
  FxSystem& fx = installFx(w);
  w.beginConstruction();
  for (int i = 0; i < systems; ++i) {
    auto* ps = w.createObject("Rain").addComponent<ParticleSystem>();
    ps->shape = "box";
    ps->size = {40, 1, 40};
    ps->gravity = 1;
    ps->startLifetime = 2;
    ps->rateOverTime = static_cast<float>(perSystem);  // ~2x the cap: always full
    ps->maxParticles = perSystem;
    ps->simulationSpace = "world";
  }
  w.endConstruction();
  for (int i = 0; i < 180; ++i) fx.update(1.0f / 60);
  for (auto _ : state) fx.update(1.0f / 60);
  state.counters["particles"] = static_cast<double>(fx.liveParticles());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fx.liveParticles()));
}
BENCHMARK(BM_FxFrame)->Args({1, 1000})->Args({2, 1000})->Args({40, 12})->Args({456, 8});

}  // namespace

BENCHMARK_MAIN();
