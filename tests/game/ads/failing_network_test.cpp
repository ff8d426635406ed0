// A network that fails every load, under a game that keeps asking for ads: the load
// requests it sees per stretch of game time stay flat instead of piling up.
#include <algorithm>
#include <iostream>
#include <vector>

#include "ads_fixture.h"

namespace ft::ads_test {
namespace {

RuntimeOptions coarseFrames() {
  RuntimeOptions o = options();
  o.frameSeconds = 0.05f;  // 3,000 s in 60,000 frames
  return o;
}

class FailingNetworkTest : public AdsTest {
 protected:
  FailingNetworkTest() : AdsTest(coarseFrames()) {}

  // Answers every load request with a failure `latency` seconds later, as a network that
  // cannot fill would.
  void answerLoads(double latency) {
    const auto& calls = fake().calls();
    const double now = world().time().unscaledTime;
    for (; answered_ < calls.size(); ++answered_) {
      const AdCall& c = calls[answered_];
      if (c.op == "loadInterstitial")
        due_.push_back({now + latency, AdNotice::InterstitialLoadFailed, kInterUnit});
      else if (c.op == "loadRewarded")
        due_.push_back({now + latency, AdNotice::RewardedLoadFailed, kRewardUnit});
    }
    for (auto it = due_.begin(); it != due_.end();) {
      if (it->at <= now) {
        fake().fire(it->notice, it->unit, AdErrorCode::NetworkError);
        it = due_.erase(it);
      } else {
        ++it;
      }
    }
  }

  struct Due {
    double at;
    AdNotice notice;
    const char* unit;
  };
  std::vector<Due> due_;
  size_t answered_ = 0;
};

TEST_F(FailingNetworkTest, LoadRequestsPerStretchStayFlatOver3000Seconds) {
  rt_.open("Services");
  rt_.frame();
  fake().fire(AdNotice::SdkInitialized);
  constexpr double kStretch = 500, kTotal = 3000;
  constexpr double kInterstitialEvery = 10, kRewardedEvery = 30;  // far more often than play
  std::vector<size_t> inter, reward;
  size_t interBefore = 0, rewardBefore = 0;
  double nextInter = kInterstitialEvery, nextReward = kRewardedEvery, nextStretch = kStretch;
  while (world().time().time < kTotal) {
    rt_.frame();
    answerLoads(1.5);
    const double t = world().time().time;
    if (t >= nextInter) {
      facade()->ShowInterstitial();
      nextInter += kInterstitialEvery;
    }
    if (t >= nextReward) {
      facade()->ShowRewardedVideo();
      nextReward += kRewardedEvery;
    }
    if (t >= nextStretch) {
      inter.push_back(fake().count("loadInterstitial") - interBefore);
      reward.push_back(fake().count("loadRewarded") - rewardBefore);
      interBefore += inter.back();
      rewardBefore += reward.back();
      nextStretch += kStretch;
    }
  }
  auto text = [](const std::vector<size_t>& v) {
    std::string s;
    for (size_t n : v) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
  };
  std::cout << "load requests per 500 s: interstitial " << text(inter) << "; rewarded "
            << text(reward) << "\n";
  ASSERT_EQ(inter.size(), 6u);
  for (const auto* v : {&inter, &reward}) {
    SCOPED_TRACE(v == &inter ? "interstitial" : "rewarded");
    // One back-off chain: the first stretch holds the 2, 4, ... 32 s ramp, every later
    // one a retry each 64 s plus the failing load's own time.
    EXPECT_LE((*v)[0], 13u);
    const auto [lo, hi] = std::minmax_element(v->begin() + 1, v->end());
    EXPECT_LE(*hi - *lo, 1u) << text(*v);
    EXPECT_LE(*hi, 8u) << text(*v);
  }
}

}  // namespace
}  // namespace ft::ads_test
