// The running red-light round with a crowd of N bots and the player, headless: the
// shipped RedLight scene with extra rows of spawn points and the light table and round
// length given, for the crowd benchmarks.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "anim/anim_system.h"
#include "data/scene_loader.h"
#include "harness/runtime.h"
#include "redlight/game_manager.h"
#include "redlight/register_redlight.h"
#include "register.h"

namespace ft::bench {

inline void registerAll(TypeRegistry& r) {
  registerGameTypes(r);
  registerRedLight(r);
}

// One light table: seconds of walk, of stop, and the round's length.
struct Schedule {
  float walk, stop, level;
};

// The shipped scene with `bots` spawn points (in rows of 30 behind the start line).
class CrowdScene : public SceneSource {
 public:
  CrowdScene(int bots, Schedule s) : files_(FT_SOURCE_ASSETS) {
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
        gm["WalkTime"] = {s.walk};
        gm["StopTime"] = {s.stop};
        gm["LevelTime"] = {s.level};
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

// The round of `bots` on `schedule`, opened and started (the start control pressed and
// one frame run), with clip sampling as given; `fixedStep` is the physics rate.
struct CrowdRound {
  CrowdRound(int bots, bool sampling, Schedule schedule, float fixedStep = 0.02f)
      : rt(options(fixedStep)), scene(bots, schedule) {
    rt.world().setSceneSource(&scene);
    rt.world().logHub().setEcho(false);
    rt.open("RedLight");
    rt.frame();
    rt.press("StartButton");
    AnimSystem::setSampling(sampling);
    rt.frame();
  }
  ~CrowdRound() { AnimSystem::setSampling(true); }
  static RuntimeOptions options(float fixedStep) {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerAll;
    o.fixedStepSeconds = fixedStep;
    return o;
  }
  Runtime rt;
  CrowdScene scene;
};

}  // namespace ft::bench
