// A frame of the running red-light round, headless, with a crowd of N bots and the
// player: the shipped RedLight scene with extra rows of spawn points added to it.
//
//   ft_redlight_bench --benchmark_filter=RoundFrame     # everything on, 100..1000 bots
//   ft_redlight_bench --benchmark_filter=CrowdWork      # clip sampling off
//   ft_redlight_bench --benchmark_filter=PhysicsShare   # frames with and without a physics step
//
// The light table is one long walk phase and the clock a long one, so the round stays
// running and every bot keeps walking (the costliest steady state: each bot moves, plays
// its clip and updates its trigger contacts every frame). The player stands at the start.
// The first 600 frames (10 s of game time) run untimed, so the crowd is in the field.
// Every repetition then times the same 400 frames (10 s to 16.7 s of game time): the
// fastest bot reaches "TargetEnd" only after 20 s, and a bot standing there costs a
// fraction of a walking one, so a free iteration count would time a different mix of
// walkers and arrivals for every crowd size (a 100-bot run then spent most of its
// frames on arrived bots).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "anim/anim_system.h"
#include "data/scene_loader.h"
#include "harness/runtime.h"
#include "redlight/game_manager.h"
#include "redlight/register_redlight.h"
#include "register.h"

namespace ft {
namespace {

void registerAll(TypeRegistry& r) {
  registerGameTypes(r);
  registerRedLight(r);
}

// The shipped scene with `bots` spawn points (in rows of 30 behind the start line).
class CrowdScene : public SceneSource {
 public:
  explicit CrowdScene(int bots) : files_(FT_SOURCE_ASSETS) {
    std::ifstream in(std::string(FT_SOURCE_ASSETS) + "/scenes/RedLight.json");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, true, true);
    auto& objects = j["objects"];
    nlohmann::json spawns = nlohmann::json::array();
    for (int i = 0; i < bots; ++i) {
      const std::string id = "bench_sp" + std::to_string(i);
      const float x = -14.5f + static_cast<float>(i % 30);
      const float z = -0.8f - 0.9f * static_cast<float>(i / 30);
      objects.push_back({{"id", id}, {"position", {x == 0 ? 0.5f : x, 0, z}}});
      spawns.push_back({{"ref", id}});
    }
    for (auto& o : objects)
      if (o.value("id", "") == "manager") {
        auto& gm = o["components"][0];
        gm["AI_Spawn_POS"] = spawns;
        gm["WalkTime"] = {1e6};
        gm["StopTime"] = {1};
        gm["LevelTime"] = {1e6};
      }
    text_ = j.dump();
  }
  std::unique_ptr<PreparedScene> prepare(const std::string&) override {
    return files_.prepareText(text_, "RedLight.json");
  }
  std::vector<std::string> buildList() const override { return {"RedLight"}; }

 private:
  SceneFiles files_;
  std::string text_;
};

// The round of `bots`, started, with the untimed warm-up frames run.
struct Round {
  Round(int bots, bool sampling) : rt(options()), scene(bots) {
    rt.world().setSceneSource(&scene);
    rt.world().logHub().setEcho(false);
    rt.open("RedLight");
    rt.frame();
    rt.press("StartButton");
    AnimSystem::setSampling(sampling);
    rt.frames(600);
  }
  ~Round() { AnimSystem::setSampling(true); }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerAll;
    return o;
  }
  Runtime rt;
  CrowdScene scene;
};

void countBots(benchmark::State& state) {
  const int bots = static_cast<int>(state.range(0));
  GameManager* gm = GameManager::instance.get();
  state.counters["bots"] = static_cast<double>(gm ? gm->bots().size() : 0);
  state.counters["running"] = gm && gm->IS_GAME_RUNNING;
  state.counters["per_bot_us"] =
      benchmark::Counter(static_cast<double>(bots), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void runRound(benchmark::State& state, bool sampling) {
  Round round(static_cast<int>(state.range(0)), sampling);
  for (auto _ : state) round.rt.frame();
  countBots(state);
}

// Where the frame goes: at 60 frames a second and a 0.02 s fixed step, five frames in six
// run one physics step and the sixth none. The mean of each kind, and their difference
// (the physics step with its trigger callbacks), with clip sampling as the second argument.
void BM_PhysicsShare(benchmark::State& state) {
  Round round(static_cast<int>(state.range(0)), state.range(1) != 0);
  double sum[2] = {0, 0};
  int count[2] = {0, 0};
  for (auto _ : state) {
    const uint64_t before = round.rt.world().stats().fixedSteps;
    const auto t0 = std::chrono::steady_clock::now();
    round.rt.frame();
    const auto t1 = std::chrono::steady_clock::now();
    const size_t k = round.rt.world().stats().fixedSteps > before ? 1 : 0;
    sum[k] += std::chrono::duration<double, std::micro>(t1 - t0).count();
    ++count[k];
  }
  const double none = count[0] ? sum[0] / count[0] : 0, one = count[1] ? sum[1] / count[1] : 0;
  state.counters["no_step_us"] = none;
  state.counters["step_us"] = one;
  state.counters["physics_step_us"] = one - none;
  countBots(state);
}

void BM_RoundFrame(benchmark::State& state) {
  runRound(state, true);
}
void BM_CrowdWork(benchmark::State& state) {
  runRound(state, false);
}

constexpr int kTimedFrames = 400;
BENCHMARK(BM_RoundFrame)
    ->Arg(100)
    ->Arg(455)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdWork)
    ->Arg(100)
    ->Arg(455)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PhysicsShare)
    ->ArgsProduct({{100, 455, 1000}, {0, 1}})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
