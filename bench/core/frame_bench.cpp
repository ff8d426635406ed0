// One frame of a world of 1,000 objects, each with a behaviour whose Update does a
// little arithmetic and a looping 0.1 s routine.
#include <benchmark/benchmark.h>

#include "core/world.h"

namespace {

class Busy : public ft::Behaviour {
 public:
  float acc = 0;
  int ticks = 0;
  void Start() override { startRoutine(loop()); }
  void Update() override {
    float dt = ft::Time::deltaTime();
    acc = acc * 0.99f + dt * 3.0f;
    transform().setLocalPosition({acc, 0, 0});
  }
  ft::Routine loop() {
    co_await ft::wait(0.1);
    ++ticks;
    startRoutine(loop());
  }
};

void BM_FrameOf1000Behaviours(benchmark::State& state) {
  ft::World world;
  world.logHub().setEcho(false);
  for (int i = 0; i < 1000; ++i) world.createObject("o").addComponent<Busy>();
  for (int i = 0; i < 10; ++i) world.step(1.0f / 60);  // past every Start
  for (auto _ : state) world.step(1.0f / 60);
  state.counters["routines"] = static_cast<double>(world.routineCount());
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
