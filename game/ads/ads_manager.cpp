#include "ads/ads_manager.h"

#include "ads/mediation_ads_manager.h"
#include "core/world.h"
#include "shell/persistent_instance.h"

namespace ft {

namespace {
constexpr double kBannerDelaySeconds = 0.2;

Mediation_ADS_Manager* adapter() {
  return Mediation_ADS_Manager::instance.get();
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

void ADS_Manager::setLevelSkipTarget(Behaviour& owner, LevelSkipTarget& target) {
  skipOwner_ = &owner;
  skipTarget_ = &target;
}

void ADS_Manager::Add_Reward_Method_Call() {
  // A target whose scene was unloaded reads as gone: the reward is dropped.
  if (skipOwner_ && skipTarget_) skipTarget_->SKIP_LEVEL_BTN();
}

}  // namespace ft
