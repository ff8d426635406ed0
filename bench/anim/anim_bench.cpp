// One frame of animation for a crowd of 456 running figures (the shipped data):
// clip players, state machines, and the clip players with sampling off (the
// state work alone, as the crowd benchmarks run it).
#include <benchmark/benchmark.h>

#include <memory>

#include "anim/anim.h"
#include "core/assets.h"
#include "core/world.h"

namespace ft {
namespace {

constexpr int kFigures = 456;
constexpr float kFrame = 1.0f / 60;

GameObject& buildFigure(World& w, int i) {
  GameObject& root = w.createObject("Runner" + std::to_string(i));
  root.transform().setLocalPosition({static_cast<float>(i % 24), 0, static_cast<float>(i / 24)});
  auto add = [&](const char* n, Transform& parent, Vec3 pivot) -> Transform& {
    GameObject& o = w.createObject(n, &parent);
    o.transform().setLocalPosition(pivot);
    return o.transform();
  };
  Transform& hips = add("Hips", root.transform(), {0, 0.95f, 0});
  Transform& torso = add("Torso", hips, {0, 0.1f, 0});
  add("Head", torso, {0, 0.52f, 0});
  add("ArmL", torso, {-0.24f, 0.46f, 0});
  add("ArmR", torso, {0.24f, 0.46f, 0});
  add("LegL", hips, {-0.1f, -0.05f, 0});
  add("LegR", hips, {0.1f, -0.05f, 0});
  return root;
}

struct Crowd {
  std::unique_ptr<World> world = std::make_unique<World>();
  explicit Crowd(bool stateMachines) {
    setAssetsRoot(FT_SOURCE_ASSETS);
    world->logHub().setEcho(false);
    installAnim(*world);
    for (int i = 0; i < kFigures; ++i) {
      GameObject& f = buildFigure(*world, i);
      if (stateMachines) {
        auto* a = f.addComponent<Animator>();
        a->controller = "Runner";
        a->setBool("isWalking", true);
      } else {
        auto* a = f.addComponent<Animation>();
        a->clips = {"Armature|run_empty_5", "Armature|idle_empty_6"};
        a->setSpeed("Armature|run_empty_5", 0.5f);
        a->play("Armature|run_empty_5");
      }
    }
    // Stagger the crowd so the figures sample different keys.
    AnimSystem& sys = *world->system<AnimSystem>();
    for (int i = 0; i < 30; ++i) sys.update(kFrame);
  }
  void frame() {
    world->system<AnimSystem>()->update(kFrame);
    // The renderer reads world matrices each frame; include that cost too.
    for (GameObject* o : world->objects()) benchmark::DoNotOptimize(o->transform().worldMatrix());
  }
};

void report(benchmark::State& state) {
  state.counters["figures"] = kFigures;
  state.counters["per_figure"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFigures,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ClipPlayers456(benchmark::State& state) {
  Crowd c(false);
  for (auto _ : state) c.frame();
  report(state);
}
BENCHMARK(BM_ClipPlayers456)->Unit(benchmark::kMicrosecond);

void BM_StateMachines456(benchmark::State& state) {
  Crowd c(true);
  for (auto _ : state) c.frame();
  report(state);
}
BENCHMARK(BM_StateMachines456)->Unit(benchmark::kMicrosecond);

void BM_ClipPlayers456_SamplingOff(benchmark::State& state) {
  Crowd c(false);
  AnimSystem::setSampling(false);
  for (auto _ : state) c.world->system<AnimSystem>()->update(kFrame);
  AnimSystem::setSampling(true);
  report(state);
}
BENCHMARK(BM_ClipPlayers456_SamplingOff)->Unit(benchmark::kMicrosecond);

// A whole headless frame (World::step) with the crowd, for scale.
void BM_WorldStep456(benchmark::State& state) {
  Crowd c(false);
  for (auto _ : state) c.world->step(kFrame);
  report(state);
}
BENCHMARK(BM_WorldStep456)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
