#include "ads/ads_manager.h"
#include "ads/mediation_ads_manager.h"
#include "core/reflect.h"

namespace ft {

void registerAds(TypeRegistry& r) {
  r.add<ADS_Manager>("ADS_Manager")
      .op("Show_Banner_ADS", &ADS_Manager::Show_Banner_ADS)
      .op("HideBanner_ADS", &ADS_Manager::HideBanner_ADS)
      .op("ShowInterstitial", &ADS_Manager::ShowInterstitial)
      .op("ShowRewardedVideo", &ADS_Manager::ShowRewardedVideo)
      .op("Add_Reward_Method_Call", &ADS_Manager::Add_Reward_Method_Call);

  using M = Mediation_ADS_Manager;
  // The account key is deliberately not a field: it would sit in scene files in the clear
  // and show in inspection. It comes from the settings only.
  r.add<M>("Mediation_ADS_Manager")
      .field("InterstitialAdUnitId", &M::InterstitialAdUnitId)
      .field("RewardedAdUnitId", &M::RewardedAdUnitId)
      .field("BannerAdUnitId", &M::BannerAdUnitId)
      .op("MEDIATION_Show_BannerADS", &M::MEDIATION_Show_BannerADS)
      .op("MEDIATION_Hide_BannerADS", &M::MEDIATION_Hide_BannerADS)
      .op("MEDIATION_ShowInterstitial", &M::MEDIATION_ShowInterstitial)
      .op("MEDIATION_ShowRewardedAd", &M::MEDIATION_ShowRewardedAd)
      .op("Rewardcomplet_Earn_Bonus", &M::Rewardcomplet_Earn_Bonus)
      // Scheduled by name by the retry back-off.
      .op("LoadInterstitial", &M::LoadInterstitial)
      .op("LoadRewardedAd", &M::LoadRewardedAd)
      // Its own record, for watches and tests.
      .reading<bool>("isBannerShowing", [](const M& m) { return m.bannerShowing(); })
      .reading<int>("interstitialRetryAttempt", [](const M& m) { return m.interstitialRetries(); })
      .reading<int>("rewardedRetryAttempt", [](const M& m) { return m.rewardedRetries(); });
}

}  // namespace ft
