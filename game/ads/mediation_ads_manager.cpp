/*
 * Runs ad traffic as a loop driven by network notices: start-up hands over the key and
 * initialises, the initialised notice registers the handlers of each format and begins the first
 * loads, and later results, closings and display failures decide whether another load is due. Show
 * requests from the facade either show a ready ad or join that same load path. Both routes share
 * the pending-load records, which keep them from loading twice. A format's handlers must be
 * registered before its first tracked load, because a result nobody hears would leave the record
 * in flight and block later requests.
 */
#include "ads/mediation_ads_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "core/world.h"
#include "platform/platform.h"
#include "shell/persistent_instance.h"

namespace ft {

namespace {
// A notice without an error code is named as Unspecified, so the failure handlers can build their
// log line without checking.
std::string errorName(const AdNotification& n) {
  return std::string(adErrorName(n.error.value_or(AdErrorCode::Unspecified)));
}
}  // namespace

// The exponent is capped before the power is taken: attempt 3 waits 2^3 = 8 s, attempt 9 waits 2^6
// = 64 s. The counter may therefore keep growing without stretching the wait.
float Mediation_ADS_Manager::retryDelaySeconds(int attempt) {
  return static_cast<float>(std::pow(2.0, std::min(kMaxRetryExponent, attempt)));
}

void Mediation_ADS_Manager::Awake() {
  // A later copy must never initialise the network a second time.
  if (claimPersistentInstance(*this, instance)) resolveSettings();
}

// Runs in Awake and again in Start. Only empty strings are filled, so the second pass keeps what
// scene data or the first pass set and picks up settings if the platform appeared in between.
void Mediation_ADS_Manager::resolveSettings() {
  Platform* p = Platform::current();
  if (!p) return;
  const Settings& s = p->settings();
  if (SdkKey.empty()) SdkKey = s.getString(kSdkKeySetting);
  if (InterstitialAdUnitId.empty()) InterstitialAdUnitId = s.getString(kInterstitialSetting);
  if (RewardedAdUnitId.empty()) RewardedAdUnitId = s.getString(kRewardedSetting);
  if (BannerAdUnitId.empty()) BannerAdUnitId = s.getString(kBannerSetting);
}

// Looked up on every use instead of being stored, so the adapter keeps no pointer that could
// outlive the platform. Callers must handle null.
AdNetwork* Mediation_ADS_Manager::network() const {
  Platform* p = Platform::current();
  return p ? &p->ads() : nullptr;
}

void Mediation_ADS_Manager::listen(AdNotice notice,
                                   void (Mediation_ADS_Manager::*handler)(const AdNotification&)) {
  AdNetwork* ads = network();
  if (!ads) return;
  // The lambda captures a raw this, so the weak life token has to go with it: it ties the
  // subscription to this component's lifetime.
  ads->on(
      notice, [this, handler](const AdNotification& n) { (this->*handler)(n); },
      lifeToken().weak());
}

void Mediation_ADS_Manager::Start() {
  // Only the copy that holds the instance goes on, even if Start still runs on a duplicate.
  if (instance.get() != this) return;
  resolveSettings();
  AdNetwork* ads = network();
  if (!ads) {
    log("Mediation_ADS_Manager: no ad network, ads are off");
    return;
  }
  // Registered before initialize so the notice is caught even if it comes from inside that call;
  // without it no format would ever be set up. The key likewise has to be in place first.
  listen(AdNotice::SdkInitialized, &Mediation_ADS_Manager::OnSdkInitialized);
  ads->setSdkKey(SdkKey);
  ads->initialize();
}

// ---------------------------------------------------------------- requests of the facade

void Mediation_ADS_Manager::MEDIATION_Show_BannerADS() {
  AdNetwork* ads = network();
  if (!isBannerShowing && ads) ads->showBanner(BannerAdUnitId);
  // Set even when there is no network: it records the last request, not what is on screen.
  isBannerShowing = true;
}

void Mediation_ADS_Manager::MEDIATION_Hide_BannerADS() {
  AdNetwork* ads = network();
  if (isBannerShowing && ads) ads->hideBanner(BannerAdUnitId);
  isBannerShowing = false;
}

// A request that finds no ready ad is not remembered. It turns into a load at most, and the caller
// has to ask again once that ad has arrived.
void Mediation_ADS_Manager::MEDIATION_ShowInterstitial() {
  AdNetwork* ads = network();
  if (!ads) return;
  if (ads->isInterstitialReady(InterstitialAdUnitId)) {
    // A ready ad ends any load the network left unanswered (it ignores loads while ready).
    interstitialLoad_.inFlight = false;
    ads->showInterstitial(InterstitialAdUnitId);
  } else {
    requestInterstitialLoad();
  }
}

void Mediation_ADS_Manager::MEDIATION_ShowRewardedAd() {
  AdNetwork* ads = network();
  if (!ads) return;
  if (ads->isRewardedReady(RewardedAdUnitId)) {
    rewardedLoad_.inFlight = false;
    ads->showRewarded(RewardedAdUnitId);
  } else {
    // Does nothing while a load or retry is pending, but the notice below is still posted for each
    // such press.
    requestRewardedLoad();
    // The player pressed for a video and would otherwise see nothing happen.
    if (Platform* p = Platform::current()) p->notices().post(kNoVideoNotice);
  }
}

void Mediation_ADS_Manager::Rewardcomplet_Earn_Bonus() {
  if (ADS_Manager::instance) ADS_Manager::instance->Add_Reward_Method_Call();
}

void Mediation_ADS_Manager::ToggleBannerVisibility() {
  AdNetwork* ads = network();
  if (ads) {
    if (isBannerShowing)
      ads->hideBanner(BannerAdUnitId);
    else
      ads->showBanner(BannerAdUnitId);
  }
  isBannerShowing = !isBannerShowing;
}

// ---------------------------------------------------------------- loads and set-up

void Mediation_ADS_Manager::LoadInterstitial() {
  interstitialLoad_.scheduled = false;  // this may be the scheduled retry
  AdNetwork* ads = network();
  if (!ads) return;
  // Set before the network call, so a result delivered from inside that call clears the flag
  // instead of being overwritten. An untracked load stays unrecorded, since no handler could clear
  // it again.
  interstitialLoad_.inFlight = interstitialLoad_.tracked;
  ads->loadInterstitial(InterstitialAdUnitId);
}

void Mediation_ADS_Manager::LoadRewardedAd() {
  // Cleared before the network check, so a retry that finds no network does not leave the format
  // marked as pending for good.
  rewardedLoad_.scheduled = false;
  AdNetwork* ads = network();
  if (!ads) return;
  rewardedLoad_.inFlight = rewardedLoad_.tracked;
  ads->loadRewarded(RewardedAdUnitId);
}

// Gate for loads caused by show requests, closings and display failures; the first load and the
// scheduled retry call LoadInterstitial directly. With a retry waiting 16 s, ten show requests
// start no load.
void Mediation_ADS_Manager::requestInterstitialLoad() {
  if (!interstitialLoad_.any()) LoadInterstitial();
}

void Mediation_ADS_Manager::requestRewardedLoad() {
  if (!rewardedLoad_.any()) LoadRewardedAd();
}

void Mediation_ADS_Manager::OnSdkInitialized(const AdNotification&) {
  log("Mediation SDK initialized");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void Mediation_ADS_Manager::InitializeInterstitialAds() {
  using M = Mediation_ADS_Manager;
  listen(AdNotice::InterstitialLoaded, &M::OnInterstitialLoadedEvent);
  listen(AdNotice::InterstitialLoadFailed, &M::OnInterstitialFailedEvent);
  listen(AdNotice::InterstitialDisplayFailed, &M::InterstitialFailedToDisplayEvent);
  listen(AdNotice::InterstitialHidden, &M::OnInterstitialDismissedEvent);
  listen(AdNotice::InterstitialRevenuePaid, &M::OnInterstitialRevenuePaidEvent);
  // Switched on after the handlers are registered and before the first load, so that load already
  // counts as under way.
  interstitialLoad_.tracked = true;
  LoadInterstitial();
}

void Mediation_ADS_Manager::InitializeRewardedAds() {
  using M = Mediation_ADS_Manager;
  listen(AdNotice::RewardedLoaded, &M::OnRewardedAdLoadedEvent);
  listen(AdNotice::RewardedLoadFailed, &M::OnRewardedAdFailedEvent);
  listen(AdNotice::RewardedDisplayFailed, &M::OnRewardedAdFailedToDisplayEvent);
  listen(AdNotice::RewardedDisplayed, &M::OnRewardedAdDisplayedEvent);
  listen(AdNotice::RewardedClicked, &M::OnRewardedAdClickedEvent);
  listen(AdNotice::RewardedHidden, &M::OnRewardedAdDismissedEvent);
  listen(AdNotice::RewardedReceivedReward, &M::OnRewardedAdReceivedRewardEvent);
  listen(AdNotice::RewardedRevenuePaid, &M::OnRewardedAdRevenuePaidEvent);
  rewardedLoad_.tracked = true;
  LoadRewardedAd();
}

void Mediation_ADS_Manager::InitializeBannerAds() {
  using M = Mediation_ADS_Manager;
  // Registered before createBanner, so a load result that follows creation is logged.
  listen(AdNotice::BannerLoaded, &M::OnBannerAdLoadedEvent);
  listen(AdNotice::BannerLoadFailed, &M::OnBannerAdFailedEvent);
  listen(AdNotice::BannerClicked, &M::OnBannerAdClickedEvent);
  listen(AdNotice::BannerRevenuePaid, &M::OnBannerAdRevenuePaidEvent);
  AdNetwork* ads = network();
  if (!ads) return;
  // Created hidden; the first banner request shows it.
  ads->createBanner(BannerAdUnitId, BannerPosition::BottomCenter);
  ads->setBannerBackgroundColor(BannerAdUnitId, Color{0, 0, 0, 1});
}

// ---------------------------------------------------------------- interstitial notices

void Mediation_ADS_Manager::OnInterstitialLoadedEvent(const AdNotification&) {
  log("Interstitial loaded");
  // The next failure starts the back-off again at 2 s.
  interstitialRetryAttempt = 0;
  interstitialLoad_.inFlight = false;
}

void Mediation_ADS_Manager::OnInterstitialFailedEvent(const AdNotification& n) {
  // Counted before the delay is computed, so the first failure waits 2 s and not 1 s. A failure
  // that arrives while a retry waits still raises the count, but that retry keeps its delay.
  ++interstitialRetryAttempt;
  const float delay = retryDelaySeconds(interstitialRetryAttempt);
  log("Interstitial failed to load with error code: " + errorName(n));
  interstitialLoad_.inFlight = false;
  // A second result while a retry waits (a load the network answered twice, or one made
  // before set-up) must not start a second chain.
  if (interstitialLoad_.scheduled) return;
  interstitialLoad_.scheduled = true;
  // The name must match the operation registered in registerAds. The scheduled flag stays set
  // until LoadInterstitial runs and clears it.
  invoke("LoadInterstitial", delay);
}

void Mediation_ADS_Manager::InterstitialFailedToDisplayEvent(const AdNotification& n) {
  log("Interstitial failed to display with error code: " + errorName(n));
  // Display failures leave the retry counter alone, so they do not lengthen the back-off of load
  // failures.
  requestInterstitialLoad();
}

void Mediation_ADS_Manager::OnInterstitialDismissedEvent(const AdNotification&) {
  log("Interstitial dismissed");
  requestInterstitialLoad();
}

void Mediation_ADS_Manager::OnInterstitialRevenuePaidEvent(const AdNotification&) {
  log("Interstitial revenue paid");
}

// ---------------------------------------------------------------- rewarded notices

void Mediation_ADS_Manager::OnRewardedAdLoadedEvent(const AdNotification&) {
  log("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
  rewardedLoad_.inFlight = false;
}

// Same chain as for interstitials but with its own counter and record: a third rewarded failure in
// a row waits 8 s even if interstitials are already at 64 s.
void Mediation_ADS_Manager::OnRewardedAdFailedEvent(const AdNotification& n) {
  ++rewardedRetryAttempt;
  const float delay = retryDelaySeconds(rewardedRetryAttempt);
  log("Rewarded ad failed to load with error code: " + errorName(n));
  rewardedLoad_.inFlight = false;
  if (rewardedLoad_.scheduled) return;
  rewardedLoad_.scheduled = true;
  invoke("LoadRewardedAd", delay);
}

void Mediation_ADS_Manager::OnRewardedAdFailedToDisplayEvent(const AdNotification& n) {
  log("Rewarded ad failed to display with error code: " + errorName(n));
  requestRewardedLoad();
}

void Mediation_ADS_Manager::OnRewardedAdDisplayedEvent(const AdNotification&) {
  log("Rewarded ad displayed");
}

void Mediation_ADS_Manager::OnRewardedAdClickedEvent(const AdNotification&) {
  log("Rewarded ad clicked");
}

void Mediation_ADS_Manager::OnRewardedAdDismissedEvent(const AdNotification&) {
  log("Rewarded ad dismissed");
  requestRewardedLoad();
}

void Mediation_ADS_Manager::OnRewardedAdReceivedRewardEvent(const AdNotification&) {
  // Granting happens on revenue paid; this notice only reports.
  log("Rewarded ad received reward");
}

// Independent of the dismissed notice, which only asks for the next load, so the two may arrive in
// either order.
void Mediation_ADS_Manager::OnRewardedAdRevenuePaidEvent(const AdNotification&) {
  log("Rewarded ad revenue paid");
  Rewardcomplet_Earn_Bonus();
}

// ---------------------------------------------------------------- banner notices

void Mediation_ADS_Manager::OnBannerAdLoadedEvent(const AdNotification&) {
  log("Banner ad loaded");
}

// Banners have no failure counter or pending record, so there is nothing to reset when a later one
// loads.
void Mediation_ADS_Manager::OnBannerAdFailedEvent(const AdNotification& n) {
  log("Banner ad failed to load with error code: " + errorName(n));
}

void Mediation_ADS_Manager::OnBannerAdClickedEvent(const AdNotification&) {
  log("Banner ad clicked");
}

void Mediation_ADS_Manager::OnBannerAdRevenuePaidEvent(const AdNotification&) {
  log("Banner ad revenue paid");
}

}  // namespace ft
