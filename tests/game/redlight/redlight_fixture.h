// The red-light run under the headless runtime: the shipped scenes (or a fixture scene
// written in the test) with every game type registered, and helpers that read what a
// player would see.
#pragma once

#include <set>
#include <string>

#include "anim/animation.h"
#include "audio/audio_source.h"
#include "fx/particle_system.h"
#include "harness/runtime.h"
#include "redlight/bot_ai.h"
#include "redlight/game_manager.h"
#include "redlight/player_movement.h"
#include "redlight/register_redlight.h"
#include "register.h"
#include "shell/progress_keys.h"
#include "ui/graphics.h"
#include "ui/joystick.h"

namespace ft::test {

inline void registerRedLightTestTypes(TypeRegistry& r) {
  registerGameTypes(r);
  registerRedLight(r);
}

struct RedLightRun {
  Runtime rt;

  explicit RedLightRun(uint64_t seed = 1) : rt(options(seed)) {}
  static RuntimeOptions options(uint64_t seed) {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.seed = seed;
    o.registerTypes = registerRedLightTestTypes;
    return o;
  }

  void setLevel(int level) { rt.world().prefs().setInt(keys::LEVEL_NUMBER, level); }
  // Opens a scene and runs its first frame (the scene start).
  GameManager& open(const std::string& scene = "RedLight") {
    rt.open(scene);
    rt.frame();
    return gm();
  }
  GameManager& gm() { return *GameManager::instance.get(); }
  PlayerMovement& player() { return *rt.world().findObjectOfType<PlayerMovement>(); }
  Transform& playerT() { return player().transform(); }
  // Presses the home screen's start button, as the player does.
  void start() {
    rt.press("StartButton");
    rt.frame();
  }
  bool active(const std::string& name) { return rt.object(name)->activeInHierarchy(); }
  std::string text(const std::string& label) { return rt.get<Text>(label)->text; }
  double now() { return rt.world().time().time; }
  bool until(const std::function<bool()>& f, double maxSeconds) { return rt.until(f, maxSeconds); }
  // Runs until the light turns red / green (the start of the next stop / walk phase).
  bool untilRed(double max = 20) {
    return until([] { return GameManager::headTime; }, max);
  }
  bool untilGreen(double max = 20) {
    return until([] { return !GameManager::headTime; }, max);
  }
};

}  // namespace ft::test
