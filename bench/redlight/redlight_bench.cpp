// A frame of the running red-light round, headless, with a crowd of N bots and the
// player: the shipped RedLight scene with extra rows of spawn points added to it.
//
//   ft_redlight_bench --benchmark_filter=RoundFrame     # everything on, 100..1000 bots
//   ft_redlight_bench --benchmark_filter=CrowdWork      # clip sampling off
//
// The light table is one long walk phase and the clock a long one, so the round stays
// running and every bot keeps walking (the costliest steady state: each bot moves, plays
// its clip and updates its trigger contacts every frame). The player stands at the start.
// The first 600 frames (10 s of game time) run untimed, so the crowd is in the field.
#include <benchmark/benchmark.h>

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

void runRound(benchmark::State& state, bool sampling) {
  const int bots = static_cast<int>(state.range(0));
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.registerTypes = registerAll;
  Runtime rt(o);
  CrowdScene scene(bots);
  rt.world().setSceneSource(&scene);
  rt.world().logHub().setEcho(false);
  rt.open("RedLight");
  rt.frame();
  rt.press("StartButton");
  AnimSystem::setSampling(sampling);
  rt.frames(600);
  for (auto _ : state) rt.frame();
  AnimSystem::setSampling(true);
  GameManager* gm = GameManager::instance.get();
  state.counters["bots"] = static_cast<double>(gm ? gm->bots().size() : 0);
  state.counters["running"] = gm && gm->IS_GAME_RUNNING;
  state.counters["per_bot_us"] =
      benchmark::Counter(static_cast<double>(bots), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_RoundFrame(benchmark::State& state) {
  runRound(state, true);
}
void BM_CrowdWork(benchmark::State& state) {
  runRound(state, false);
}

BENCHMARK(BM_RoundFrame)->Arg(100)->Arg(455)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdWork)->Arg(100)->Arg(455)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
