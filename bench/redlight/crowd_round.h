// The running red-light round with a crowd of N bots and the player, headless: the
// shipped RedLight scene with extra rows of spawn points and the light table and round
// length given, for the crowd benchmarks.
#pragma once

#include <algorithm>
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

// How the spawn points stand behind the start line.
enum class Layout {
  // Rows of 30 across the field, as many rows as the crowd needs: a bigger crowd's back
  // rows start further back and walk more of a fixed run.
  Rows,
  // Always 15 rows deep (455 bots make rows of about 30), each row as wide as the crowd
  // needs and spread over the same width: every bot has the same share of the run to
  // walk at any size of crowd, so a cost per bot compares like with like.
  Band,
};

// The shipped scene with `bots` spawn points.
class CrowdScene : public SceneSource {
 public:
  CrowdScene(int bots, Schedule s, Layout layout = Layout::Rows) : files_(FT_SOURCE_ASSETS) {
    std::ifstream in(std::string(FT_SOURCE_ASSETS) + "/scenes/RedLight.json");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, true, true);
    auto& objects = j["objects"];
    nlohmann::json spawns = nlohmann::json::array();
    const int across = layout == Layout::Rows ? 30 : std::max(1, (bots + 14) / 15);
    const float gap = across > 1 ? 29.0f / static_cast<float>(across - 1) : 0;
    for (int i = 0; i < bots; ++i) {
      const std::string id = "bench_sp" + std::to_string(i);
      const float x = -14.5f + gap * static_cast<float>(i % across);
      const float z = -0.8f - 0.9f * static_cast<float>(i / across);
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
  CrowdRound(int bots, bool sampling, Schedule schedule, float fixedStep = 0.02f,
             Layout layout = Layout::Rows)
      : rt(options(fixedStep)), scene(bots, schedule, layout) {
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
