// With the shipped settings the simulated network fills often enough that "Skip level
// (watch a video)" usually finds a video: seeded runs of the ad services alone, asked
// whether a rewarded video is ready a few seconds after the start (2 s: the first load's
// answer; 5.5 s: its retry's, 2 s after a failure).
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace ft::ads_test {
namespace {

bool rewardedReadyAfter(uint64_t seed, double seconds) {
  RuntimeOptions o = options();
  o.seed = seed;
  o.ads = RuntimeOptions::Ads::Simulated;  // configured from the shipped settings.json
  Runtime rt(o);
  testing_support::TextScenes scenes(FT_SOURCE_ASSETS);
  scenes.add("Services", scene("Services", kServices));
  rt.world().setSceneSource(&scenes);
  rt.open("Services");
  rt.seconds(seconds);
  Mediation_ADS_Manager* adapter = Mediation_ADS_Manager::instance.get();
  return adapter && Platform::current()->ads().isRewardedReady(adapter->RewardedAdUnitId);
}

TEST(ShippedAdSettings, ARewardedVideoIsUsuallyReadySoonAfterTheStart) {
  struct Case {
    double seconds;
    int atLeast;  // of kRuns; the shipped rates give about 85 % and 98 %
  };
  constexpr int kRuns = 200;
  const Case cases[] = {{2.5, 160}, {6.0, 190}};
  for (const Case& c : cases) {
    int ready = 0;
    for (uint64_t seed = 1; seed <= kRuns; ++seed) ready += rewardedReadyAfter(seed, c.seconds);
    EXPECT_GE(ready, c.atLeast) << "of " << kRuns << " runs, " << c.seconds << " s after the start";
  }
}

}  // namespace
}  // namespace ft::ads_test
