// A frame of the running cookie round, headless: the shipped Cookie scene with N pieces
// falling at once, each with its crumb effect, against the same frame with none.
//
//   ft_cookie_bench                       # 0 and 30 falling pieces
//
// A piece falls for about 20 frames (0.55 units from the rack to the tin) before it
// lands and sleeps, so every repetition builds the round afresh (untimed): the
// umbrella cookie (30 pieces) and the star (21) both shown, the break target out of
// reach so the round keeps running, N pieces broken in one frame, and then times the
// next 12 frames, all of them with every broken piece in the air and its crumbs flying.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "cookie/cookie_break.h"
#include "cookie/cookie_game_manager.h"
#include "cookie/register_cookie.h"
#include "fx/particle_system.h"
#include "harness/runtime.h"
#include "physics/rigidbody.h"
#include "register.h"

namespace ft {
namespace {

constexpr int kTimedFrames = 12;

void registerAll(TypeRegistry& r) {
  registerGameTypes(r);
  registerCookie(r);
}

RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.registerTypes = registerAll;
  return o;
}

// The round started with `falling` pieces just broken (one frame ago).
std::unique_ptr<Runtime> brokenRound(int falling) {
  auto rt = std::make_unique<Runtime>(options());
  rt->world().logHub().setEcho(false);
  rt->open("Cookie");
  rt->frame();
  rt->press("StartButton");
  rt->frame();
  Cookie_Game_Manager& gm = *Cookie_Game_Manager::instance.get();
  for (const Ref<GameObject>& c : gm.All_Cookie_Obj) c->SetActive(false);
  std::vector<GameObject*> shown{rt->object("umbrella"), rt->object("star")};
  shown[1]->transform().setPosition({2.2f, shown[1]->transform().position().y, 0});
  for (GameObject* c : shown) c->SetActive(true);
  gm.Break_Target = 1 << 20;  // the round keeps running
  int broken = 0;
  for (GameObject* c : shown)
    for (Cookie_Break* p : c->getComponentsInChildren<Cookie_Break>())
      if (broken < falling && !p->gameObject().compareTag("Cookie")) {
        p->OnPointerDown();
        ++broken;
      }
  rt->frame();
  return rt;
}

void BM_RunningFrame(benchmark::State& state) {
  const int falling = static_cast<int>(state.range(0));
  double seconds = 0, moving = 0, particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Runtime> rt = brokenRound(falling);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedFrames; ++i) rt->frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    // What was timed: the pieces still in the air and the crumbs still flying at the end.
    for (GameObject* o : rt->world().objects()) {
      if (auto* b = o->getComponent<Rigidbody>(); b && b->velocity().length() > 0.5f) ++moving;
      if (auto* ps = o->getComponent<ParticleSystem>(); ps && o->name().rfind("Crumbs", 0) == 0)
        particles += ps->particleCount();
    }
    rt.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = 1000 * seconds / (n * kTimedFrames);
  state.counters["falling_at_end"] = moving / n;
  state.counters["crumb_particles_at_end"] = particles / n;
}

BENCHMARK(BM_RunningFrame)->Arg(0)->Arg(30)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
