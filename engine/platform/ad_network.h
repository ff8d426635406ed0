// The ad mediation SDK as the game's ad adapter sees it: the operations it calls and the
// notifications it registers handlers for, nothing more. Implementations: SimulatedAdNetwork
// (desktop and headless runs) and FakeAdNetwork (tests; scripted by hand).
//
//   AdNetwork& ads = Platform::current()->ads();
//   ads.on(AdNotice::SdkInitialized, [this](const AdNotification&) { OnSdkInitialized(); },
//          lifeToken().weak());
//   ads.setSdkKey(settings.getString("ads.sdkKey"));
//   ads.initialize();
//   ...
//   if (ads.isRewardedReady(unit)) ads.showRewarded(unit); else ads.loadRewarded(unit);
//
// Rules:
// - Notifications are never delivered inside the call that caused them. A network posts them to
//   its queue; the Platform system delivers the queue on the main thread between frames (at the
//   end of World::step, after the scene load). Notifications posted while the queue is being
//   delivered wait for the next frame.
// - Each registered handler gets every notification of its kind, in registration order. A
//   handler registered with a guard (a component's lifeToken().weak()) is dropped once the
//   guard's owner is destroyed, so a destroyed adapter is never called.
// - Error codes are this SDK's own; adErrorName gives the name the adapter logs.
// - With a trace attached (setTrace; the Platform attaches the world's), every SDK operation
//   is a line "ads call OPERATION ARGS" and every notification delivered a line
//   "ads notice NAME ...". The account key is never part of either.
// - Rigging (failNextDisplay, rewardNextWithoutRevenue, click) lets tests and scripts make the
//   network misbehave on purpose; a network that cannot returns false.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "core/ref.h"
#include "core/trace.h"

namespace ft {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Every notification the SDK raises.
enum class AdNotice {
  SdkInitialized,
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayFailed,
  InterstitialHidden,
  InterstitialRevenuePaid,
  RewardedLoaded,
  RewardedLoadFailed,
  RewardedDisplayFailed,
  RewardedDisplayed,
  RewardedClicked,
  RewardedHidden,
  RewardedReceivedReward,
  RewardedRevenuePaid,
  BannerLoaded,
  BannerLoadFailed,
  BannerClicked,
  BannerRevenuePaid,
};
inline constexpr AdNotice kAllAdNotices[] = {
    AdNotice::SdkInitialized,         AdNotice::InterstitialLoaded,
    AdNotice::InterstitialLoadFailed, AdNotice::InterstitialDisplayFailed,
    AdNotice::InterstitialHidden,     AdNotice::InterstitialRevenuePaid,
    AdNotice::RewardedLoaded,         AdNotice::RewardedLoadFailed,
    AdNotice::RewardedDisplayFailed,  AdNotice::RewardedDisplayed,
    AdNotice::RewardedClicked,        AdNotice::RewardedHidden,
    AdNotice::RewardedReceivedReward, AdNotice::RewardedRevenuePaid,
    AdNotice::BannerLoaded,           AdNotice::BannerLoadFailed,
    AdNotice::BannerClicked,          AdNotice::BannerRevenuePaid,
};
// "RewardedRevenuePaid" and so on.
std::string_view adNoticeName(AdNotice n);
// Whether the notice carries an error code (load and display failures).
bool adNoticeHasError(AdNotice n);

enum class AdErrorCode {
  Unspecified,
  NoFill,
  NetworkError,
  NetworkTimeout,
  InternalError,
  InvalidAdUnit,
  SdkNotInitialized,
  AdNotReady,
  AdAlreadyShowing,
};
// The SDK's name of a code, as the adapter writes it to the log: "NoFill", "NetworkError", ...
std::string_view adErrorName(AdErrorCode c);
std::optional<AdErrorCode> parseAdErrorCode(std::string_view name);

enum class BannerPosition { BottomCenter, TopCenter };

// The SDK's information on an ad.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // in the account's currency; 0 when unknown
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdNotification {
  AdNotice notice = AdNotice::SdkInitialized;
  std::string adUnitId;
  AdInfo info;
  std::optional<AdErrorCode> error;  // load and display failures
  std::optional<AdReward> reward;    // RewardedReceivedReward
};

class AdNetwork {
 public:
  using Handler = std::function<void(const AdNotification&)>;

  AdNetwork() = default;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;
  virtual ~AdNetwork() = default;

  // ---- SDK operations
  virtual void setSdkKey(const std::string& key) = 0;
  // Raises SdkInitialized once; takes no list of ad units.
  virtual void initialize() = 0;

  virtual void loadInterstitial(const std::string& adUnitId) = 0;
  virtual bool isInterstitialReady(const std::string& adUnitId) = 0;
  virtual void showInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

  virtual void loadRewarded(const std::string& adUnitId) = 0;
  virtual bool isRewardedReady(const std::string& adUnitId) = 0;
  virtual void showRewarded(const std::string& adUnitId, const std::string& placement = {},
                            const std::string& customData = {}) = 0;

  // A new banner is not shown until showBanner.
  virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void showBanner(const std::string& adUnitId) = 0;
  virtual void hideBanner(const std::string& adUnitId) = 0;

  // Called by the Platform each frame before the queue is delivered; `now` is the world's
  // unscaled time, so ads keep running while the game is paused.
  virtual void tick(double /*unscaledNow*/) {}

  // ---- rigging for tests and scripts; false when this network cannot
  // The next show of that format fails to display (InternalError).
  virtual bool failNextDisplay(AdFormat) { return false; }
  // The next rewarded ad grants its reward but never reports revenue.
  virtual bool rewardNextWithoutRevenue() { return false; }
  // A click on the showing ad of that format (a banner: every visible, loaded one).
  virtual bool click(AdFormat) { return false; }

  void setTrace(const TraceHub* t) { trace_ = t; }

  // ---- notifications
  // Returns an id for off(). A guard that was made from a live owner and is no longer alive
  // drops the handler.
  int on(AdNotice notice, Handler handler, WeakLife guard = {});
  void off(int id);
  size_t handlerCount(AdNotice notice) const;

  // Delivers what was queued before this call; returns how many notifications went out.
  size_t deliverPending();
  size_t pendingCount() const { return queue_.size(); }

 protected:
  void post(AdNotification n) { queue_.push_back(std::move(n)); }
  bool tracing() const { return trace_ && trace_->on(); }
  // "ads call OP ARG..." when a trace is attached; the arguments are quoted.
  void traceCall(std::string_view op, std::initializer_list<std::string_view> args = {}) const;
  void traceCall(std::string_view op, const std::vector<std::string>& args) const;

 private:
  struct Entry {
    int id;
    AdNotice notice;
    Handler handler;
    WeakLife guard;
    bool guarded;
  };
  std::vector<Entry> handlers_;
  std::deque<AdNotification> queue_;
  int nextId_ = 1;
  int delivering_ = 0;
  const TraceHub* trace_ = nullptr;
};

// "RewardedLoadFailed \"unit\" error NoFill", as the trace writes a notification.
std::string describeAdNotification(const AdNotification& n);
const char* adFormatName(AdFormat f);  // "interstitial", "rewarded", "banner"

}  // namespace ft
