// A frame of the tug-of-war round, headless, on the shipped TugWar scene.
//
//   ft_tugwar_bench --benchmark_filter=PullingFrame   # the round running
//   ft_tugwar_bench --benchmark_filter=FallingFrame   # after a loss: the team dragged in
//
// Pulling: the clock is made long and the bar is held green until the rope is 1 m toward
// the green side, then red until it is 1 m the other way, so the round keeps running with
// the meter ticking, the rope carrying both teams (ten bodies teleported with it) and
// every member animating, and no one reaches the gap. The first 60 frames run untimed.
// Falling: the round is lost at once and each repetition times the 240 frames (4 s) that
// follow, in which the green team walks into the gap and falls.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/scene_loader.h"
#include "harness/runtime.h"
#include "register.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/slider.h"

namespace ft {
namespace {

// The shipped scene with a clock that does not run out.
class LongRound : public SceneSource {
 public:
  LongRound() : files_(FT_SOURCE_ASSETS) {
    std::ifstream in(std::string(FT_SOURCE_ASSETS) + "/scenes/TugWar.json");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, true, true);
    for (auto& o : j["objects"])
      if (o.value("id", "") == "manager") o["components"][0]["LevelTime"] = {1e6};
    text_ = j.dump();
  }
  std::unique_ptr<PreparedScene> prepare(const std::string&) override {
    return files_.prepareText(text_, "TugWar.json");
  }
  std::vector<std::string> buildList() const override { return {"TugWar"}; }

 private:
  SceneFiles files_;
  std::string text_;
};

struct Round {
  Round() : rt(options()) {
    rt.world().setSceneSource(&scene);
    rt.world().logHub().setEcho(false);
    rt.open("TugWar");
    rt.frame();
    rt.press("StartButton");
    rt.frame();
    meter = rt.get<Slider>("Tap_To_Move");
    target = rt.get<Slider>("Green_Target");
    rope = &rt.object("Rope")->transform();
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerGameTypes;
    return o;
  }
  // Green until the rope is 100 units (1 m) toward -z, then red until 100 toward +z.
  void steer() {
    const float z = rope->localPosition().z;
    if (z <= -100) green = false;
    if (z >= 100) green = true;
    meter->setValue(green ? target->value() : 0);
  }
  Runtime rt;
  LongRound scene;
  Slider* meter = nullptr;
  Slider* target = nullptr;
  Transform* rope = nullptr;
  bool green = true;
};

void BM_PullingFrame(benchmark::State& state) {
  Round round;
  for (int i = 0; i < 60; ++i) {
    round.steer();
    round.rt.frame();
  }
  for (auto _ : state) {
    round.steer();
    round.rt.frame();
  }
  TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  state.counters["running"] = gm && gm->IS_GAME_RUNNING;
}

void BM_FallingFrame(benchmark::State& state) {
  Round round;
  TugWar_GameManager::instance->GameOver();
  for (auto _ : state) round.rt.frame();
}

BENCHMARK(BM_PullingFrame)->Iterations(1200)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FallingFrame)->Iterations(240)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ft

BENCHMARK_MAIN();
