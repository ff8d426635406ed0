// Mediation_ADS_Manager: the one adapter between the game and the ad network. It
// initialises the network, keeps one interstitial and one rewarded video loaded, retries
// failed loads with a back-off, shows ads when the facade (ADS_Manager) asks, and hands a
// paid-out rewarded video back to the facade as a level skip.
//
//   Scene object "Mediation_ADS_Manager" with this component (persistent). The network is
//   the platform's: Platform::current()->ads() (simulated in the app, scripted in tests).
//
// Rules:
// - Persistent: the first copy stays and is the only one that initialises the network;
//   later copies are switched off and destroyed during creation.
// - The account key and the three unit ids are deployment settings (ads.sdkKey,
//   ads.interstitialUnit, ads.rewardedUnit, ads.bannerUnit). A unit id written in the
//   scene data wins over its setting; the key is never scene data and is never logged.
// - A failed interstitial or rewarded load is retried after 2^min(6, failures) seconds of
//   scaled time (2, 4, ... 64, 64, ...); each format counts its own failures, and only a
//   successful load of that format resets its count. Display failures and closings load
//   again at once. Banner failures are only logged.
// - A format has at most one load under way or scheduled: a show request that finds no
//   ready ad, a closing or a display failure starts a load only when none is pending, so
//   a failing network sees one back-off chain per format, however often the game asks.
// - The level skip is granted on the rewarded format's revenue-paid notice only. A rewarded
//   request that finds no ready video shows the platform's notice kNoVideoNotice (and
//   starts a load as above); nothing is skipped and no stored key changes.
// - The banner record (isBannerShowing) is the adapter's own: show and hide reach the
//   network only when they would change it, and it is never corrected from notices.
// - Without a platform every request is dropped.
#pragma once

#include <string>

#include "core/component.h"
#include "core/ref.h"
#include "platform/ad_network.h"

namespace ft {

class TypeRegistry;

class Mediation_ADS_Manager : public Behaviour {
 public:
  static inline Ref<Mediation_ADS_Manager> instance;

  // Settings keys of the account key and the unit ids.
  static constexpr const char* kSdkKeySetting = "ads.sdkKey";
  static constexpr const char* kInterstitialSetting = "ads.interstitialUnit";
  static constexpr const char* kRewardedSetting = "ads.rewardedUnit";
  static constexpr const char* kBannerSetting = "ads.bannerUnit";
  static constexpr const char* kNoVideoNotice =
      "No video available right now, try again in a moment";
  // The back-off's largest exponent: retries wait at most 2^6 = 64 s.
  static constexpr int kMaxRetryExponent = 6;

  // Empty: taken from the settings when the adapter is created.
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;

  void Awake() override;
  void Start() override;

  void MEDIATION_Show_BannerADS();
  void MEDIATION_Hide_BannerADS();
  void MEDIATION_ShowInterstitial();
  void MEDIATION_ShowRewardedAd();
  void Rewardcomplet_Earn_Bonus();

  // Read-only views of the private state, for tests and the watch tooling.
  bool bannerShowing() const { return isBannerShowing; }
  int interstitialRetries() const { return interstitialRetryAttempt; }
  int rewardedRetries() const { return rewardedRetryAttempt; }
  bool interstitialLoadPending() const { return interstitialLoad_.any(); }
  bool rewardedLoadPending() const { return rewardedLoad_.any(); }
  // Delay before the retry that follows the `attempt`-th consecutive failure.
  static float retryDelaySeconds(int attempt);

 private:
  // Scheduled by name for the retries, hence in the schema.
  void LoadInterstitial();
  void LoadRewardedAd();

  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void ToggleBannerVisibility();
  // A load unless one of the format is under way or scheduled.
  void requestInterstitialLoad();
  void requestRewardedLoad();
  void resolveSettings();
  AdNetwork* network() const;
  // Registers `handler` (a member) for `notice`, guarded by this component's life.
  void listen(AdNotice notice, void (Mediation_ADS_Manager::*handler)(const AdNotification&));

  void OnSdkInitialized(const AdNotification& n);
  void OnInterstitialLoadedEvent(const AdNotification& n);
  void OnInterstitialFailedEvent(const AdNotification& n);
  void InterstitialFailedToDisplayEvent(const AdNotification& n);
  void OnInterstitialDismissedEvent(const AdNotification& n);
  void OnInterstitialRevenuePaidEvent(const AdNotification& n);
  void OnRewardedAdLoadedEvent(const AdNotification& n);
  void OnRewardedAdFailedEvent(const AdNotification& n);
  void OnRewardedAdFailedToDisplayEvent(const AdNotification& n);
  void OnRewardedAdDisplayedEvent(const AdNotification& n);
  void OnRewardedAdClickedEvent(const AdNotification& n);
  void OnRewardedAdDismissedEvent(const AdNotification& n);
  void OnRewardedAdReceivedRewardEvent(const AdNotification& n);
  void OnRewardedAdRevenuePaidEvent(const AdNotification& n);
  void OnBannerAdLoadedEvent(const AdNotification& n);
  void OnBannerAdFailedEvent(const AdNotification& n);
  void OnBannerAdClickedEvent(const AdNotification& n);
  void OnBannerAdRevenuePaidEvent(const AdNotification& n);

  std::string SdkKey;  // from the settings only: a secret has no place in scene files
  bool isBannerShowing = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;

  // A format's load under way (asked for, no result yet) or its retry scheduled. Loads
  // are tracked once the format's result handlers are registered; before that no result
  // could reach the adapter.
  struct PendingLoad {
    bool tracked = false;
    bool inFlight = false;
    bool scheduled = false;
    bool any() const { return inFlight || scheduled; }
  };
  PendingLoad interstitialLoad_;
  PendingLoad rewardedLoad_;

  friend void registerAds(TypeRegistry& r);
};

}  // namespace ft
