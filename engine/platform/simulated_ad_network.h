// The ad network of desktop and headless runs: no traffic, ads "load" after a latency and fill or
// fail by chance, a shown full-screen ad stays up with a countdown until its close control is
// pressed. The desktop renderer draws showing() and banners() and calls closeAd()/clickAd().
//
//   SimulatedAdConfig cfg = SimulatedAdConfig::fromSettings(settings);
//   auto net = std::make_unique<SimulatedAdNetwork>(world.random(), cfg,
//                                                   [&] { return world.time().unscaledTime; });
//   if (auto ad = net->showing()) drawFullScreenAd(ad->format, ad->remaining);
//
// Behaviour (the network's own, as any SDK's is):
// - initialize() raises SdkInitialized once, initLatency seconds later. Loads and banners
//   before that fail with SdkNotInitialized. An empty ad unit id fails with InvalidAdUnit.
// - A load finishes loadLatency seconds after the request: at failureRate it fails with one of
//   failureCodes (drawn uniformly), otherwise it fills at fillRate, else fails with NoFill. The
//   draws are made when the load is requested, from the world's random source; a rate of 0 or 1
//   draws nothing. A load requested while one is under way or an ad is ready for that unit does
//   nothing (the one result comes once).
// - show of a ready ad: at displayFailureRate it fails to display; otherwise it shows for
//   showDuration seconds of countdown. An interstitial raises RevenuePaid on display; a rewarded
//   ad raises Displayed then RevenuePaid, ReceivedReward when its countdown ends, and Hidden when
//   closed. Showing with nothing ready fails with AdNotReady, while another full-screen ad shows
//   with AdAlreadyShowing (the ready ad stays ready).
// - closeAd() closes the full-screen ad at any time (closed early, a rewarded ad grants no
//   ReceivedReward). With autoClose the ad closes itself when its countdown ends (headless runs
//   with no one to press the control).
// - A banner loads like the other formats once created and raises RevenuePaid each time it
//   becomes visible with content. show/hide of a banner not created yet are remembered and
//   applied when it is created.
// - Time is the clock given at construction (unscaled), so ads run while the game is paused.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_network.h"

namespace ft {

class RandomSource;
class Settings;
class LogHub;

struct SimulatedAdConfig {
  double initLatency = 0.5;
  double loadLatency = 1.5;
  float fillRate = 0.9f;
  float failureRate = 0.05f;
  std::vector<AdErrorCode> failureCodes = {AdErrorCode::NetworkError};
  float displayFailureRate = 0;
  double showDuration = 5.0;
  bool autoClose = false;

  // ads.simulated.*; rates are clamped to 0..1 and times to 0 or more. Throws SettingsError for
  // an unknown error code name in failureCodes.
  static SimulatedAdConfig fromSettings(const Settings& s);
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  using Clock = std::function<double()>;

  SimulatedAdNetwork(RandomSource& random, SimulatedAdConfig config, Clock unscaledClock,
                     LogHub* log = nullptr);

  void setSdkKey(const std::string& key) override;
  void initialize() override;
  void loadInterstitial(const std::string& adUnitId) override;
  bool isInterstitialReady(const std::string& adUnitId) override;
  void showInterstitial(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {}) override;
  void loadRewarded(const std::string& adUnitId) override;
  bool isRewardedReady(const std::string& adUnitId) override;
  void showRewarded(const std::string& adUnitId, const std::string& placement = {},
                    const std::string& customData = {}) override;
  void createBanner(const std::string& adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  void tick(double unscaledNow) override;
  bool failNextDisplay(AdFormat f) override;
  bool rewardNextWithoutRevenue() override;
  bool click(AdFormat f) override;

  // ---- what the renderer draws and the close control calls
  struct FullScreenAd {
    AdFormat format;
    std::string adUnitId;
    double duration;
    double remaining;   // countdown, 0 when done
    bool rewardEarned;  // rewarded: the countdown ran out
  };
  std::optional<FullScreenAd> showing() const;
  // Closes the full-screen ad; false when none shows.
  bool closeAd();
  // A click on the full-screen ad's body (rewarded: RewardedClicked).
  void clickAd();

  struct BannerView {
    std::string adUnitId;
    BannerPosition position;
    Color background;
    bool visible;
    bool loaded;
  };
  std::vector<BannerView> banners() const;
  // A click on a visible, loaded banner raises BannerClicked.
  void clickBanner(const std::string& adUnitId);

  bool initialized() const { return initialized_; }
  const SimulatedAdConfig& config() const { return cfg_; }

 private:
  struct Slot {  // one ad unit of a full-screen format
    bool loading = false;
    bool ready = false;
  };
  struct Banner {
    bool created = false;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::clear();
    bool visible = false;
    bool loading = false;
    bool loaded = false;
  };
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fire;
  };
  struct Show {
    AdFormat format;
    std::string unit;
    double shownAt;
    bool rewardEarned = false;
  };

  void load(AdFormat f, const std::string& unit);
  void show(AdFormat f, const std::string& unit, const std::string& placement);
  std::optional<AdErrorCode> drawLoadResult();
  bool chance(float p);
  void after(double seconds, std::function<void()> fn);
  void notify(AdNotice n, const std::string& unit, std::optional<AdErrorCode> error = {},
              double revenue = 0);
  std::map<std::string, Slot>& slots(AdFormat f) {
    return f == AdFormat::Interstitial ? interstitials_ : rewarded_;
  }
  void bannerImpression(const std::string& unit);
  double now() const { return clock_(); }

  RandomSource& random_;
  SimulatedAdConfig cfg_;
  Clock clock_;
  LogHub* log_;
  bool failNextDisplay_[3] = {};
  bool rewardWithoutRevenue_ = false;
  bool initStarted_ = false;
  bool initialized_ = false;
  std::map<std::string, Slot> interstitials_;
  std::map<std::string, Slot> rewarded_;
  std::map<std::string, Banner> banners_;
  std::vector<Pending> pending_;
  uint64_t seq_ = 0;
  std::optional<Show> showing_;
};

}  // namespace ft
