// A scripted ad network for tests: records every SDK call, answers is-ready from a script, and
// raises notifications only when the test fires them. Fired notifications take the same road as
// a real network's: queued, delivered between frames (or by deliverPending()).
//
//   auto& fake = platform.setAdNetwork(std::make_unique<FakeAdNetwork>());
//   fake.setReady(AdFormat::Rewarded, "unit-r", true);
//   ...                                       // the code under test calls the SDK
//   EXPECT_EQ(fake.transcript(), (std::vector<std::string>{"isRewardedReady(\"unit-r\")",
//                                                          "showRewarded(\"unit-r\")"}));
//   fake.fire(AdNotice::RewardedRevenuePaid, "unit-r");
//   world.step(1.0f / 60);                    // delivered at the end of this frame
//
// The key passed to setSdkKey is kept in sdkKey() and shown redacted in the transcript.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_network.h"

namespace ft {

struct AdCall {
  std::string op;                 // "loadInterstitial", "showBanner", ...
  std::vector<std::string> args;  // as text; the key is redacted
  // op("arg", ...), the form of transcript()
  std::string describe() const;
};

class FakeAdNetwork : public AdNetwork {
 public:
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

  // ---- script
  void setReady(AdFormat format, const std::string& adUnitId, bool ready);
  // Queues a notification; the error defaults to Unspecified on failure notices, and the
  // received-reward notice carries a reward.
  void fire(AdNotice notice, const std::string& adUnitId = {},
            std::optional<AdErrorCode> error = std::nullopt);
  void fire(AdNotification n) { post(std::move(n)); }

  // ---- record
  const std::vector<AdCall>& calls() const { return calls_; }
  std::vector<std::string> transcript() const;
  size_t count(std::string_view op) const;
  void clearCalls() { calls_.clear(); }
  const std::string& sdkKey() const { return key_; }
  Color bannerColor(const std::string& adUnitId) const;

 private:
  void record(std::string op, std::vector<std::string> args = {});

  std::vector<AdCall> calls_;
  std::map<std::pair<AdFormat, std::string>, bool> ready_;
  std::map<std::string, Color> bannerColors_;
  std::string key_;
};

}  // namespace ft
