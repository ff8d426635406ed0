#include "ads/ads_manager.h"

#include "ads/mediation_ads_manager.h"
#include "cookie/cookie_game_manager.h"
#include "core/world.h"
#include "glass/glass_game_manager.h"
#include "redlight/game_manager.h"
#include "shell/persistent_instance.h"
#include "tugwar/tugwar_game_manager.h"

namespace ft {

namespace {
constexpr double kBannerDelaySeconds = 0.2;

Mediation_ADS_Manager* adapter() {
  return Mediation_ADS_Manager::instance.get();
}

template <class M>
void skipIfLive() {
  // A manager whose scene was unloaded reads as empty here.
  if (M* m = M::instance.get()) m->SKIP_LEVEL_BTN();
}
}  // namespace

void ADS_Manager::Awake() {
  claimPersistentInstance(*this, instance);
}

// Runs on the facade, which survives scene loads: a banner asked for just before a
// restart is still shown in the next scene.
Routine ADS_Manager::Wait_Show_Banner() {
  co_await wait(kBannerDelaySeconds);
  if (Mediation_ADS_Manager* a = adapter()) a->MEDIATION_Show_BannerADS();
  log("Show Banner");
}

void ADS_Manager::Show_Banner_ADS() {
  startRoutine(Wait_Show_Banner());
}

void ADS_Manager::HideBanner_ADS() {
  if (Mediation_ADS_Manager* a = adapter()) a->MEDIATION_Hide_BannerADS();
  log("Hide Banner");
}

void ADS_Manager::ShowInterstitial() {
  if (Mediation_ADS_Manager* a = adapter()) a->MEDIATION_ShowInterstitial();
  log("Show INS");
}

void ADS_Manager::ShowRewardedVideo() {
  if (Mediation_ADS_Manager* a = adapter()) a->MEDIATION_ShowRewardedAd();
  log("Show Reward");
}

void ADS_Manager::Add_Reward_Method_Call() {
  skipIfLive<GameManager>();
  skipIfLive<Cookie_Game_Manager>();
  skipIfLive<Glass_GameManager>();
  skipIfLive<TugWar_GameManager>();
}

}  // namespace ft
