/*
 * Imitates an ad network with timers and random draws. A load draws its outcome at once and queues
 * a callback in pending_; tick() runs the callbacks that are due, and they update the slot or
 * banner and report through notify(). initialize() must come first and its delay must pass, or
 * loads and new banners are refused. One full-screen ad at a time lives in showing_, and the time
 * since it appeared decides when a rewarded ad pays out and when an ad may close by itself.
 */
#include "platform/simulated_ad_network.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/math.h"
#include "core/random.h"
#include "platform/settings.h"

namespace ft {

namespace {

constexpr double kEpsilon = 1e-9;  // frame times accumulate in double; don't miss a due time

double revenueOf(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return 0.002;
    case AdFormat::Rewarded:
      return 0.01;
    case AdFormat::Banner:
      return 0.0005;
  }
  return 0;
}

}  // namespace

SimulatedAdConfig SimulatedAdConfig::fromSettings(const Settings& s) {
  SimulatedAdConfig c;
  c.initLatency = std::max(0.0f, s.getFloat("ads.simulated.initLatency", 0.5f));
  c.loadLatency = std::max(0.0f, s.getFloat("ads.simulated.loadLatency", 1.5f));
  c.fillRate = clamp01(s.getFloat("ads.simulated.fillRate", 0.9f));
  c.failureRate = clamp01(s.getFloat("ads.simulated.failureRate", 0.05f));
  c.displayFailureRate = clamp01(s.getFloat("ads.simulated.displayFailureRate", 0));
  c.showDuration = std::max(0.0f, s.getFloat("ads.simulated.showDuration", 5.0f));
  c.autoClose = s.getBool("ads.simulated.autoClose", false);
  std::string list = s.getString("ads.simulated.failureCodes", "NetworkError");
  c.failureCodes.clear();
  size_t start = 0;
  // With <= an empty list still makes one pass, and so does the empty piece after a final comma.
  // After the last piece `start` is size + 1, which ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    // For a blank piece the first erase removes everything. find_last_not_of() then returns npos,
    // and npos + 1 wraps to 0, a valid position in the empty string.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (!name.empty()) {
      auto code = parseAdErrorCode(name);
      if (!code)
        throw SettingsError("settings: " + s.sourceOf("ads.simulated.failureCodes") +
                            ": ads.simulated.failureCodes: unknown error code '" + name + "'");
      c.failureCodes.push_back(*code);
    }
    start = end + 1;
  }
  if (c.failureCodes.empty()) c.failureCodes.push_back(AdErrorCode::Unspecified);
  return c;
}

SimulatedAdNetwork::SimulatedAdNetwork(RandomSource& random, SimulatedAdConfig config,
                                       Clock unscaledClock, LogHub* log)
    : random_(random), cfg_(std::move(config)), clock_(std::move(unscaledClock)), log_(log) {
  // drawLoadResult() indexes this list, so it must not be empty even when the config did not come
  // from fromSettings().
  if (cfg_.failureCodes.empty()) cfg_.failureCodes.push_back(AdErrorCode::Unspecified);
  if (!clock_) clock_ = [] { return 0.0; };
}

void SimulatedAdNetwork::setSdkKey(const std::string& key) {
  traceCall("setSdkKey");  // the key itself never
  // Only its redacted form is ever shown.
  std::string line = "ads: simulated network, key " + redactSecret(key);
  if (log_)
    log_->write(line);
  else
    log(line);
}

void SimulatedAdNetwork::initialize() {
  traceCall("initialize");
  // initStarted_ blocks a second start, while initialized_ turns true only when the delay is over.
  // Loads made in between fail with SdkNotInitialized.
  if (initStarted_) return;
  initStarted_ = true;
  after(cfg_.initLatency, [this] {
    initialized_ = true;
    notify(AdNotice::SdkInitialized, {});
  });
}

// Rates of 0 and 1 are settled without a draw, so they take no value from the random source and
// give a certain result.
bool SimulatedAdNetwork::chance(float p) {
  if (p <= 0) return false;
  if (p >= 1) return true;
  return random_.value() < p;
}

// Empty means the load succeeds. The fill draw happens only if the failure draw did not hit: with
// rates 0.05 and 0.9, a load succeeds with chance 0.95 * 0.9 = 0.855 and ends in NoFill with
// chance 0.095.
std::optional<AdErrorCode> SimulatedAdNetwork::drawLoadResult() {
  if (chance(cfg_.failureRate)) {
    int n = static_cast<int>(cfg_.failureCodes.size());
    return cfg_.failureCodes[static_cast<size_t>(n == 1 ? 0 : random_.range(0, n))];
  }
  if (!chance(cfg_.fillRate)) return AdErrorCode::NoFill;
  return std::nullopt;
}

// The sequence number settles ties, so callbacks due at the same time run in the order they were
// requested.
void SimulatedAdNetwork::after(double seconds, std::function<void()> fn) {
  pending_.push_back(Pending{now() + seconds, seq_++, std::move(fn)});
}

void SimulatedAdNetwork::notify(AdNotice n, const std::string& unit,
                                std::optional<AdErrorCode> error, double revenue) {
  AdNotification note;
  note.notice = n;
  note.adUnitId = unit;
  note.info = AdInfo{unit, "Simulated", {}, revenue};
  note.error = error;
  if (n == AdNotice::RewardedReceivedReward) note.reward = AdReward{"reward", 1};
  post(std::move(note));
}

void SimulatedAdNetwork::load(AdFormat f, const std::string& unit) {
  AdNotice loaded =
      f == AdFormat::Interstitial ? AdNotice::InterstitialLoaded : AdNotice::RewardedLoaded;
  AdNotice failed =
      f == AdFormat::Interstitial ? AdNotice::InterstitialLoadFailed : AdNotice::RewardedLoadFailed;
  if (!initialized_ || unit.empty()) {
    // Refusals come back like any result: through the queue, never inside this call.
    notify(failed, unit,
           initialized_ ? AdErrorCode::InvalidAdUnit : AdErrorCode::SdkNotInitialized);
    return;
  }
  Slot& s = slots(f)[unit];
  // A repeated request while an ad is loading or waiting to be shown is dropped without a
  // notification.
  if (s.loading || s.ready) return;
  s.loading = true;
  // Drawn now and not in the callback, so the order of random draws follows the order of requests
  // and not their due times.
  std::optional<AdErrorCode> result = drawLoadResult();
  after(cfg_.loadLatency, [this, f, unit, result, loaded, failed] {
    Slot& slot = slots(f)[unit];
    slot.loading = false;
    slot.ready = !result;
    if (result)
      notify(failed, unit, result);
    else
      notify(loaded, unit);
  });
}

void SimulatedAdNetwork::show(AdFormat f, const std::string& unit, const std::string& placement) {
  AdNotice displayFailed = f == AdFormat::Interstitial ? AdNotice::InterstitialDisplayFailed
                                                       : AdNotice::RewardedDisplayFailed;
  auto it = slots(f).find(unit);
  if (it == slots(f).end() || !it->second.ready) {
    notify(displayFailed, unit, AdErrorCode::AdNotReady);
    return;
  }
  // Tested before `ready` is cleared, so an ad refused because another is up stays ready for
  // later. A display failure further down does use it up.
  if (showing_) {
    notify(displayFailed, unit, AdErrorCode::AdAlreadyShowing);
    return;
  }
  it->second.ready = false;  // an ad is shown once
  bool& rigged = failNextDisplay_[static_cast<int>(f)];
  // exchange() clears the one-shot flag as it reads it, and a forced failure skips the random
  // draw.
  if (std::exchange(rigged, false) || chance(cfg_.displayFailureRate)) {
    notify(displayFailed, unit, AdErrorCode::InternalError);
    return;
  }
  showing_ = Show{f, unit, now()};
  (void)placement;
  if (f == AdFormat::Rewarded) notify(AdNotice::RewardedDisplayed, unit);
  // Drops the revenue notice for one rewarded ad; its reward still comes from tick() or closeAd().
  // An interstitial leaves the flag set for the next rewarded ad.
  if (f == AdFormat::Rewarded && std::exchange(rewardWithoutRevenue_, false)) return;
  notify(f == AdFormat::Interstitial ? AdNotice::InterstitialRevenuePaid
                                     : AdNotice::RewardedRevenuePaid,
         unit, std::nullopt, revenueOf(f));
}

void SimulatedAdNetwork::loadInterstitial(const std::string& u) {
  traceCall("loadInterstitial", {u});
  load(AdFormat::Interstitial, u);
}
void SimulatedAdNetwork::loadRewarded(const std::string& u) {
  traceCall("loadRewarded", {u});
  load(AdFormat::Rewarded, u);
}

// Uses find() and not [], so asking about a unit does not create a slot for it.
bool SimulatedAdNetwork::isInterstitialReady(const std::string& u) {
  traceCall("isInterstitialReady", {u});
  auto it = interstitials_.find(u);
  return it != interstitials_.end() && it->second.ready;
}
bool SimulatedAdNetwork::isRewardedReady(const std::string& u) {
  traceCall("isRewardedReady", {u});
  auto it = rewarded_.find(u);
  return it != rewarded_.end() && it->second.ready;
}

void SimulatedAdNetwork::showInterstitial(const std::string& u, const std::string& placement,
                                          const std::string&) {
  traceCall("showInterstitial", {u});
  show(AdFormat::Interstitial, u, placement);
}
void SimulatedAdNetwork::showRewarded(const std::string& u, const std::string& placement,
                                      const std::string&) {
  traceCall("showRewarded", {u});
  show(AdFormat::Rewarded, u, placement);
}

void SimulatedAdNetwork::createBanner(const std::string& unit, BannerPosition position) {
  traceCall("createBanner", {unit, position == BannerPosition::TopCenter ? "top" : "bottom"});
  if (!initialized_ || unit.empty()) {
    notify(AdNotice::BannerLoadFailed, unit,
           initialized_ ? AdErrorCode::InvalidAdUnit : AdErrorCode::SdkNotInitialized);
    return;
  }
  Banner& b = banners_[unit];
  // A repeated call changes nothing, not even the position. A refused call returns above without
  // setting `created`, so it can be made again after initialization.
  if (b.created) return;
  b.created = true;
  b.position = position;
  b.loading = true;
  std::optional<AdErrorCode> result = drawLoadResult();
  after(cfg_.loadLatency, [this, unit, result] {
    Banner& banner = banners_[unit];
    banner.loading = false;
    banner.loaded = !result;
    if (result) {
      notify(AdNotice::BannerLoadFailed, unit, result);
    } else {
      notify(AdNotice::BannerLoaded, unit);
      if (banner.visible) bannerImpression(unit);
    }
  });
}

void SimulatedAdNetwork::setBannerBackgroundColor(const std::string& unit, Color color) {
  traceCall("setBannerBackgroundColor", {unit});
  // May create the entry before createBanner() does; banners() skips it until `created` is set,
  // and the colour is kept.
  banners_[unit].background = color;
}

// Paid once a banner is both loaded and visible, by whichever comes last: the load callback or
// showBanner().
void SimulatedAdNetwork::bannerImpression(const std::string& unit) {
  notify(AdNotice::BannerRevenuePaid, unit, std::nullopt, revenueOf(AdFormat::Banner));
}

void SimulatedAdNetwork::showBanner(const std::string& unit) {
  traceCall("showBanner", {unit});
  Banner& b = banners_[unit];
  bool wasVisible = b.visible;
  b.visible = true;
  // Repeated calls on a visible banner pay nothing more, but hiding and showing it again counts as
  // a new impression.
  if (!wasVisible && b.loaded) bannerImpression(unit);
}

void SimulatedAdNetwork::hideBanner(const std::string& unit) {
  traceCall("hideBanner", {unit});
  banners_[unit].visible = false;
}

void SimulatedAdNetwork::tick(double t) {
  // The earliest entry is searched for afresh each round because a callback may add entries, and
  // those already due run in this same tick.
  for (;;) {
    auto due = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (due == pending_.end() || due->due > t + kEpsilon) break;
    // Moved out and erased before it runs, since a callback that calls after() can grow pending_
    // and invalidate `due`.
    std::function<void()> fire = std::move(due->fire);
    pending_.erase(due);
    fire();
  }
  if (showing_) {
    // An ad shown at 10 for 5 seconds has 1 left at 14 and 0 at 15, when the reward is posted.
    // Without autoClose the ad stays up after that, so rewardEarned keeps later ticks from paying
    // again.
    double remaining = showing_->shownAt + cfg_.showDuration - t;
    if (remaining <= kEpsilon) {
      if (showing_->format == AdFormat::Rewarded && !showing_->rewardEarned) {
        showing_->rewardEarned = true;
        notify(AdNotice::RewardedReceivedReward, showing_->unit);
      }
      if (cfg_.autoClose) closeAd();
    }
  }
}

std::optional<SimulatedAdNetwork::FullScreenAd> SimulatedAdNetwork::showing() const {
  if (!showing_) return std::nullopt;
  double remaining = std::max(0.0, showing_->shownAt + cfg_.showDuration - now());
  // Snapped to 0 with the same tolerance as tick(), so the countdown reads zero when the reward
  // falls due.
  if (remaining <= kEpsilon) remaining = 0;
  return FullScreenAd{showing_->format, showing_->unit, cfg_.showDuration, remaining,
                      showing_->rewardEarned};
}

// A rewarded ad closed before its time is up is hidden without a reward; when one is due here, it
// is posted ahead of the hidden notice.
bool SimulatedAdNetwork::closeAd() {
  if (!showing_) return false;
  // The close control may be pressed between the countdown's end and the next tick.
  if (showing_->format == AdFormat::Rewarded && !showing_->rewardEarned &&
      showing_->shownAt + cfg_.showDuration - now() <= kEpsilon)
    notify(AdNotice::RewardedReceivedReward, showing_->unit);
  // showing_ is emptied before the notice goes out, so whoever handles it finds no ad up and can
  // show the next one.
  Show s = std::move(*showing_);
  showing_.reset();
  notify(
      s.format == AdFormat::Interstitial ? AdNotice::InterstitialHidden : AdNotice::RewardedHidden,
      s.unit);
  return true;
}

void SimulatedAdNetwork::clickAd() {
  // Interstitial clicks post nothing.
  if (showing_ && showing_->format == AdFormat::Rewarded)
    notify(AdNotice::RewardedClicked, showing_->unit);
}

std::vector<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::banners() const {
  std::vector<BannerView> v;
  for (auto& [unit, b] : banners_)
    if (b.created) v.push_back(BannerView{unit, b.position, b.background, b.visible, b.loaded});
  return v;
}

void SimulatedAdNetwork::clickBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it != banners_.end() && it->second.created && it->second.visible && it->second.loaded)
    notify(AdNotice::BannerClicked, unit);
}

// Banners do not pass through show(), so they are refused. For the other formats the flag waits
// until a show() reaches the display step, and calls that fail earlier do not use it up.
bool SimulatedAdNetwork::failNextDisplay(AdFormat f) {
  if (f == AdFormat::Banner) return false;
  failNextDisplay_[static_cast<int>(f)] = true;
  return true;
}

bool SimulatedAdNetwork::rewardNextWithoutRevenue() {
  rewardWithoutRevenue_ = true;
  return true;
}

// For banners, clicks each one that is visible and loaded and returns whether there was one. For
// full-screen formats, true means an ad of that format was up, not that a notice was posted.
bool SimulatedAdNetwork::click(AdFormat f) {
  if (f == AdFormat::Banner) {
    bool any = false;
    for (const BannerView& b : banners())
      if (b.visible && b.loaded) {
        clickBanner(b.adUnitId);
        any = true;
      }
    return any;
  }
  if (!showing_ || showing_->format != f) return false;
  clickAd();
  return true;
}

}  // namespace ft
