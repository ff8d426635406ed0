// A headless runtime with the scripted ad network and small inline scenes: "Services"
// (the ad facade and adapter alone), "Facade" (the facade without an adapter), "Loading"
// (the services again, as the real loading scene holds them) and "Glass" (a glass round
// manager with the least wiring it needs, plus the services).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../support/text_scenes.h"
#include "ads/ads_manager.h"
#include "ads/mediation_ads_manager.h"
#include "core/world.h"
#include "glass/glass_game_manager.h"
#include "harness/runtime.h"
#include "platform/fake_ad_network.h"
#include "platform/platform.h"
#include "register.h"
#include "round/round_manager.h"

namespace ft::ads_test {

inline constexpr char kInterUnit[] = "unit-inter";
inline constexpr char kRewardUnit[] = "unit-reward";
inline constexpr char kBannerUnit[] = "unit-banner";
inline constexpr char kSecretKey[] = "k3y-v4lue-never-logged";

inline void registerTypes(TypeRegistry& r) {
  registerGameTypes(r);
}

inline RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.registerTypes = registerTypes;
  return o;
}

inline constexpr char kServices[] = R"(
  {"id": "ads", "name": "ADS_Manager", "components": [{"type": "ADS_Manager"}]},
  {"id": "mediation", "name": "Mediation_ADS_Manager",
   "components": [{"type": "Mediation_ADS_Manager"}]})";

inline std::string scene(const std::string& name, const std::string& objects) {
  return R"({"scene": ")" + name + R"(", "objects": [)" + objects + "]}";
}

inline std::string glassRound() {
  return std::string(kServices) + R"(,
  {"id": "home", "name": "HomeScreen_Pannel"},
  {"id": "exit", "name": "Exit_Dialog", "active": false},
  {"id": "rate", "name": "RateUs_Dialog", "active": false},
  {"id": "clock", "name": "Timer", "components": [{"type": "Text"}]},
  {"id": "snd", "name": "Sounds", "components": [{"type": "AudioSource", "clip": "tick"}]},
  {"id": "gm", "name": "Glass_GameManager",
   "components": [{"type": "Glass_GameManager", "LevelTime": [30, 30, 30],
     "HomeScreen_Pannel": {"ref": "home"}, "Exit_Dialog": {"ref": "exit"},
     "RateUs_Dialog": {"ref": "rate"}, "Timer_TXT": {"ref": "clock"},
     "FallDown_sound": {"ref": "snd"}, "LvL_Win_sound": {"ref": "snd"},
     "ClockFAST_sound": {"ref": "snd"}}]})";
}

class AdsTest : public ::testing::Test {
 protected:
  explicit AdsTest(RuntimeOptions o = options()) : rt_(std::move(o)), scenes_(FT_SOURCE_ASSETS) {
    scenes_.add("Services", scene("Services", kServices));
    scenes_.add("Facade", scene("Facade", R"({"id": "ads", "name": "ADS_Manager",
                                              "components": [{"type": "ADS_Manager"}]})"));
    scenes_.add("Loading", scene("Loading", kServices));
    scenes_.add("Glass", scene("Glass", glassRound()));
    rt_.world().setSceneSource(&scenes_);
    Settings s = Settings::builtInDefaults();
    s.set("ads.sdkKey", std::string(kSecretKey));
    s.set("ads.interstitialUnit", std::string(kInterUnit));
    s.set("ads.rewardedUnit", std::string(kRewardUnit));
    s.set("ads.bannerUnit", std::string(kBannerUnit));
    Platform::current()->setSettings(std::move(s));
  }

  FakeAdNetwork& fake() { return static_cast<FakeAdNetwork&>(Platform::current()->ads()); }
  Mediation_ADS_Manager* adapter() { return Mediation_ADS_Manager::instance.get(); }
  ADS_Manager* facade() { return ADS_Manager::instance.get(); }
  World& world() { return rt_.world(); }

  // Opens `scene`, runs its first frame and, unless told not to, lets the SDK report
  // initialisation and answer the two first loads, so that no load is pending; the call
  // record starts empty afterwards. Whether an ad is ready stays the test's to set.
  void openAndInit(const std::string& sceneName, bool init = true) {
    rt_.open(sceneName);
    rt_.frame();
    if (init) {
      fake().fire(AdNotice::SdkInitialized);
      rt_.frame();
      fake().fire(AdNotice::InterstitialLoaded, kInterUnit);
      fake().fire(AdNotice::RewardedLoaded, kRewardUnit);
      rt_.frame();
    }
    fake().clearCalls();
    rt_.clearLog();
  }
  void fire(AdNotice n, const std::string& unit = {}, std::optional<AdErrorCode> e = std::nullopt) {
    fake().fire(n, unit, e);
    rt_.frame();  // delivered at the end of this frame
  }

  Runtime rt_;
  testing_support::TextScenes scenes_;
};

}  // namespace ft::ads_test
