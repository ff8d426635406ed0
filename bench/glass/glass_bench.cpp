// A frame of the running glass round, headless: the shipped Glass scene with its six
// bots all on their way, three shard sets falling and the jumper in the air.
//
//   ft_glass_bench                      # the busy frame, and its physics share
//
// Every panel is made to hold before the bots set off, so all six stay on the bridge
// (running, gliding or pausing) for the timed frames; 20 s into the round, when the last
// bot is out, three panels far ahead are broken with their shards kept (they fall into
// the pit for the whole run), and the jumper hangs 3 m over a gap with gravity off, so
// it stays airborne and its body keeps stepping. 120 more frames run untimed; each
// repetition then times the same 600 frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "glass/break_glass.h"
#include "glass/bridge_player.h"
#include "glass/glass_game_manager.h"
#include "glass/glass_random_set.h"
#include "harness/runtime.h"
#include "physics/rigidbody.h"
#include "register.h"

namespace ft {
namespace {

struct BusyBridge {
  BusyBridge() : rt(options()) {
    rt.world().logHub().setEcho(false);
    rt.open("Glass");
    rt.frame();
    World& w = rt.world();
    std::vector<glass::Glass_Random_Set*> rows;
    for (GameObject* o : w.objects()) {
      if (auto* g = o->getComponent<glass::BreakGlass>()) g->BreakByImpulse = false;
      if (auto* r = o->getComponent<glass::Glass_Random_Set>()) rows.push_back(r);
    }
    rt.press("StartButton");
    rt.seconds(3.9 + 20.5);  // the countdown, then the launcher's 4 s apart: all six out
    for (size_t i : {11u, 12u, 13u}) {
      auto* g = rows[i]->Glass_Obj[i % 2]->getComponent<glass::BreakGlass>();
      g->ShardsLifetime = 0;
      g->BreakIt();
    }
    glass::Player* p = w.findObjectOfType<glass::Player>();
    const Vec3 at = p->transform().position();
    p->transform().setPosition({at.x, 3, at.z + 1.8f});
    p->rb->setUseGravity(false);
    p->rb->setVelocity({});
    rt.frames(120);
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerGameTypes;
    return o;
  }
  void count(benchmark::State& state) {
    int bots = 0, shards = 0;
    for (GameObject* o : rt.world().objects()) {
      bots += o->compareTag("Bot");
      if (o->name().rfind("Shards_", 0) == 0) shards += 1;
    }
    glass::Player* p = rt.world().findObjectOfType<glass::Player>();
    state.counters["bots"] = bots;
    state.counters["shard_sets"] = shards;
    state.counters["jumper_airborne"] = p && !p->IsGrounded;
    state.counters["running"] = Glass_GameManager::instance->IS_GAME_RUNNING;
  }
  Runtime rt;
};

void BM_GlassRoundFrame(benchmark::State& state) {
  BusyBridge b;
  for (auto _ : state) b.rt.frame();
  b.count(state);
}

// At 60 frames a second and a 0.02 s fixed step, five frames in six run one physics
// step: the mean of each kind and their difference.
void BM_GlassPhysicsShare(benchmark::State& state) {
  BusyBridge b;
  double sum[2] = {0, 0};
  int n[2] = {0, 0};
  for (auto _ : state) {
    const uint64_t before = b.rt.world().stats().fixedSteps;
    const auto t0 = std::chrono::steady_clock::now();
    b.rt.frame();
    const auto t1 = std::chrono::steady_clock::now();
    const size_t k = b.rt.world().stats().fixedSteps > before ? 1 : 0;
    sum[k] += std::chrono::duration<double, std::micro>(t1 - t0).count();
    ++n[k];
  }
  const double none = n[0] ? sum[0] / n[0] : 0, one = n[1] ? sum[1] / n[1] : 0;
  state.counters["no_step_us"] = none;
  state.counters["step_us"] = one;
  state.counters["physics_step_us"] = one - none;
  b.count(state);
}

constexpr int kTimedFrames = 600;
BENCHMARK(BM_GlassRoundFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassPhysicsShare)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
