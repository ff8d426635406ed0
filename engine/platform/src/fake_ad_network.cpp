/*
 * Plays the part of an ad SDK by writing calls down instead of acting on them. The SDK methods
 * append their name and arguments to calls_, and the readiness queries answer from what setReady()
 * stored. A load therefore neither makes an ad ready nor reports a result: the caller sets the
 * state with setReady() and raises the notice with fire(). transcript() and count() read the
 * recorded calls back.
 */
#include "platform/fake_ad_network.h"

#include <algorithm>

#include "platform/settings.h"

namespace ft {

namespace {
// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5", while 1
// becomes "1." after the zeros go and then loses the point too.
std::string number(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

std::string AdCall::describe() const {
  std::string s = op + "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", \"" : "\"") + args[i] + "\"";
  return s + ")";
}

void FakeAdNetwork::record(std::string op, std::vector<std::string> args) {
  // The trace gets the bare call name here, while calls_ keeps the redacted argument that
  // setSdkKey() passes in.
  if (op == "setSdkKey")
    traceCall(op);  // not even its redacted form
  else
    traceCall(op, args);
  calls_.push_back(AdCall{std::move(op), std::move(args)});
}

void FakeAdNetwork::setSdkKey(const std::string& key) {
  key_ = key;
  record("setSdkKey", {redactSecret(key)});
}
void FakeAdNetwork::initialize() {
  record("initialize");
}
void FakeAdNetwork::loadInterstitial(const std::string& u) {
  record("loadInterstitial", {u});
}
bool FakeAdNetwork::isInterstitialReady(const std::string& u) {
  // Queries are recorded like other calls, so polling for readiness shows up in transcript() and
  // count().
  record("isInterstitialReady", {u});
  // Looked up with find, so asking about a unit that was never set answers false without adding an
  // entry.
  auto it = ready_.find({AdFormat::Interstitial, u});
  return it != ready_.end() && it->second;
}
void FakeAdNetwork::showInterstitial(const std::string& u, const std::string& placement,
                                     const std::string& customData) {
  std::vector<std::string> args{u};
  // Placement and custom data are recorded as a pair or not at all, which keeps their positions
  // fixed: unit "u" with custom data "c" alone gives "u", "", "c".
  if (!placement.empty() || !customData.empty()) args.insert(args.end(), {placement, customData});
  record("showInterstitial", std::move(args));
}
void FakeAdNetwork::loadRewarded(const std::string& u) {
  record("loadRewarded", {u});
}
bool FakeAdNetwork::isRewardedReady(const std::string& u) {
  record("isRewardedReady", {u});
  auto it = ready_.find({AdFormat::Rewarded, u});
  return it != ready_.end() && it->second;
}
void FakeAdNetwork::showRewarded(const std::string& u, const std::string& placement,
                                 const std::string& customData) {
  std::vector<std::string> args{u};
  if (!placement.empty() || !customData.empty()) args.insert(args.end(), {placement, customData});
  record("showRewarded", std::move(args));
}
void FakeAdNetwork::createBanner(const std::string& u, BannerPosition p) {
  record("createBanner", {u, p == BannerPosition::BottomCenter ? "BottomCenter" : "TopCenter"});
}
void FakeAdNetwork::setBannerBackgroundColor(const std::string& u, Color c) {
  bannerColors_[u] = c;
  record("setBannerBackgroundColor",
         {u, number(c.r) + "," + number(c.g) + "," + number(c.b) + "," + number(c.a)});
}
void FakeAdNetwork::showBanner(const std::string& u) {
  record("showBanner", {u});
}
void FakeAdNetwork::hideBanner(const std::string& u) {
  record("hideBanner", {u});
}

void FakeAdNetwork::setReady(AdFormat f, const std::string& u, bool ready) {
  ready_[{f, u}] = ready;
}

// Queues the notice; handlers see it at the next deliverPending(). A failure notice without a code
// gets Unspecified, and a code passed with any other notice is dropped.
void FakeAdNetwork::fire(AdNotice notice, const std::string& unit,
                         std::optional<AdErrorCode> error) {
  AdNotification n;
  n.notice = notice;
  n.adUnitId = unit;
  n.info = AdInfo{unit, "Fake", {}, 0};
  if (adNoticeHasError(notice)) n.error = error.value_or(AdErrorCode::Unspecified);
  if (notice == AdNotice::RewardedReceivedReward) n.reward = AdReward{"reward", 1};
  post(std::move(n));
}

std::vector<std::string> FakeAdNetwork::transcript() const {
  std::vector<std::string> t;
  for (const AdCall& c : calls_) t.push_back(c.describe());
  return t;
}

size_t FakeAdNetwork::count(std::string_view op) const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.op == op; }));
}

Color FakeAdNetwork::bannerColor(const std::string& u) const {
  auto it = bannerColors_.find(u);
  return it == bannerColors_.end() ? Color::clear() : it->second;
}

}  // namespace ft
