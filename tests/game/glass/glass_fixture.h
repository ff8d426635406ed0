// The glass bridge under the headless runtime: the shipped scene (or a fixture scene
// written in the test) with every game type registered, and helpers that read what a
// player would see.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "glass/bridge_player.h"
#include "glass/glass_game_manager.h"
#include "glass/glass_random_set.h"
#include "glass/register_glass.h"
#include "harness/runtime.h"
#include "physics/rigidbody.h"
#include "register.h"
#include "shell/progress_keys.h"
#include "ui/graphics.h"

namespace ft::test {

struct GlassRun {
  Runtime rt;

  explicit GlassRun(uint64_t seed = 1, const std::string& assets = FT_SOURCE_ASSETS)
      : rt(options(seed, assets)) {}
  static RuntimeOptions options(uint64_t seed, const std::string& assets) {
    RuntimeOptions o;
    o.assets = assets;
    o.seed = seed;
    o.registerTypes = registerGameTypes;
    return o;
  }

  void setLevel(int level) { rt.world().prefs().setInt(keys::GLASS_LEVEL_NUMBER, level); }
  // Opens a scene and runs its first frame (the scene start).
  Glass_GameManager& open(const std::string& scene = "Glass") {
    rt.open(scene);
    rt.frame();
    return gm();
  }
  Glass_GameManager& gm() { return *Glass_GameManager::instance.get(); }
  // The jumper, also once the fail dialog has hidden it.
  glass::Player& player() { return *rt.object("Player")->getComponent<glass::Player>(); }
  Rigidbody& body() { return *player().gameObject().getComponent<Rigidbody>(); }
  Vec3 at() { return player().transform().position(); }
  // The rows of the bridge, nearest first.
  std::vector<glass::Glass_Random_Set*> rows() {
    std::vector<glass::Glass_Random_Set*> out;
    for (GameObject* o : rt.world().objects())
      if (auto* r = o->getComponent<glass::Glass_Random_Set>()) out.push_back(r);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
      return a->transform().position().z < b->transform().position().z;
    });
    return out;
  }
  // Presses the home screen's start button and runs through the 3.8 s countdown.
  void start(double through = 3.9) {
    rt.press("StartButton");
    rt.frame();
    rt.seconds(through);
  }
  bool active(const std::string& name) { return rt.object(name)->activeInHierarchy(); }
  std::string text(const std::string& label) { return rt.get<Text>(label)->text; }
  double now() { return rt.world().time().time; }
  bool until(const std::function<bool()>& f, double maxSeconds) { return rt.until(f, maxSeconds); }
};

}  // namespace ft::test
