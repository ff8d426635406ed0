// A headless runtime over the fixture round scenes (data/scenes): one scene per round
// manager with the shared interface, looping sounds and the ad facade, and a loading
// scene over the four. Helpers read what a player would see.
#pragma once

#include <string_view>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "audio/audio_source.h"
#include "cookie/cookie_game_manager.h"
#include "glass/glass_game_manager.h"
#include "harness/runtime.h"
#include "redlight/game_manager.h"
#include "register.h"
#include "round/round_manager.h"
#include "shell/loading_fill.h"
#include "shell/progress_keys.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/graphics.h"

namespace ft::test {

inline void registerRoundTestTypes(TypeRegistry& r) {
  registerGameTypes(r);
  registerLoadingFill(r);
  registerAds(r);
}

// One row per round manager: its fixture scene and the type name its buttons use.
struct ManagerScene {
  const char* scene;
  std::string_view type;  // compared by value: literals need not share an address
  const char* levelKey;
};
inline constexpr ManagerScene kDoll{"DollRound", "GameManager", keys::LEVEL_NUMBER};
inline constexpr ManagerScene kCookie{"CookieRound", "Cookie_Game_Manager",
                                      keys::COOK_LEVEL_NUMBER};
inline constexpr ManagerScene kGlass{"GlassRound", "Glass_GameManager", keys::GLASS_LEVEL_NUMBER};
inline constexpr ManagerScene kTug{"TugRound", "TugWar_GameManager", keys::TOW_LEVEL_NUMBER};
inline constexpr ManagerScene kAllManagers[] = {kDoll, kCookie, kGlass, kTug};

struct RoundRun {
  Runtime rt;

  explicit RoundRun(const std::filesystem::path& assets = FT_TEST_DATA) : rt(options(assets)) {}

  static RuntimeOptions options(const std::filesystem::path& assets) {
    RuntimeOptions o;
    o.assets = assets;
    o.registerTypes = registerRoundTestTypes;
    return o;
  }

  void setPref(const char* key, int v) { rt.world().prefs().setInt(key, v); }
  int pref(const char* key) { return rt.world().prefs().getInt(key); }
  bool hasPref(const char* key) { return rt.world().prefs().hasKey(key); }

  RoundManager& manager() { return *rt.object("Manager")->getComponent<RoundManager>(); }
  // Opens a round scene and runs its first frame (the scene start).
  RoundManager& openRound(const std::string& scene) {
    rt.open(scene);
    rt.frame();
    return manager();
  }
  // What the round's start control does for the shared lifecycle: set the round
  // running and, in the rounds that have one, start the clock-sound routine.
  void startRound() {
    RoundManager& m = manager();
    m.IS_GAME_RUNNING = true;
    if (auto* c = dynamic_cast<ClockedRoundManager*>(&m)) c->startRoutine(c->Wait_Clock_Sound());
  }
  bool call(const ManagerScene& s, const std::string& op) {
    return rt.call("Manager", std::string(s.type), op);
  }

  bool active(const std::string& name) {
    GameObject* o = rt.object(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o && o->activeInHierarchy();
  }
  bool playing(const std::string& sound) {
    AudioSource* s = rt.get<AudioSource>(sound);
    EXPECT_NE(s, nullptr) << "no sound " << sound;
    return s && s->isPlaying();
  }
  std::string text(const std::string& label) { return rt.get<Text>(label)->text; }
  float timeLeft() { return manager().timeLeft(); }
  bool flag(const ManagerScene& s, const std::string& field) {
    return std::get<bool>(rt.field("Manager", std::string(s.type), field).v);
  }
  const std::string& scene() { return rt.world().sceneName(); }
  double now() { return rt.world().time().unscaledTime; }
  // Runs frames until `t` seconds after `start` (a value of now()).
  void runTo(double start, double t) { rt.seconds(start + t - now()); }
  // Frames until the world has left the current scene, at most `maxFrames`.
  bool untilSceneIs(const std::string& name, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && scene() != name; ++i) rt.frame();
    return scene() == name;
  }
};

}  // namespace ft::test
