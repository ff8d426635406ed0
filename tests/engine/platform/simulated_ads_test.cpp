/*
 * Runs the simulated ad network on simulated time and compares the notifications it sends with
 * exact ordered lists. Each test sets latencies, rates and durations through settings, makes
 * requests, advances frames or seconds, and then takes the logged notifications, which also
 * empties the log. Results are queued and delivered as frames run, so a test must advance time
 * before it looks for them. Loads need an initialised network, and a show needs a ready ad of the
 * same format.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform_fixture.h"

namespace ft {
namespace {

using test::NoticeLog;
using test::PlatformWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// With these defaults a load succeeds after one second, and an ad that is up stays until it is
// closed. Tests override just the values they depend on.
struct Sim {
  double initLatency = 0.25;
  double loadLatency = 1.0;
  double fillRate = 1.0;
  double failureRate = 0.0;
  std::string failureCodes = "NetworkError";
  double showDuration = 5.0;
  bool autoClose = false;
};

// A world with the simulated network configured through its settings, initialised, and every
// notification logged.
struct SimWorld : PlatformWorld {
  NoticeLog notes;
  SimulatedAdNetwork& net;

  // Static because it runs in the base class initializer, before any member of SimWorld exists.
  static PlatformOptions options(const Sim& s) {
    PlatformOptions o;
    Settings st = Settings::builtInDefaults();
    st.set("ads.simulated.initLatency", s.initLatency);
    st.set("ads.simulated.loadLatency", s.loadLatency);
    st.set("ads.simulated.fillRate", s.fillRate);
    st.set("ads.simulated.failureRate", s.failureRate);
    st.set("ads.simulated.failureCodes", s.failureCodes);
    st.set("ads.simulated.showDuration", s.showDuration);
    st.set("ads.simulated.autoClose", s.autoClose);
    o.settings = std::move(st);
    return o;
  }
  // The base must be built first, since net refers to the network owned by its platform. Passing
  // init as false leaves the network uninitialised and lets no time pass.
  explicit SimWorld(const Sim& s = {}, uint64_t seed = 7, bool init = true)
      : PlatformWorld(options(s), seed), net(*platform->simulatedAds()) {
    notes.attach(net);
    if (init) {
      net.initialize();
      // The extra 0.02 s is a little more than one frame of 1/60 s, so the latency has surely run
      // out when the log is read.
      seconds(s.initLatency + 0.02);
      EXPECT_THAT(notes.take(), ElementsAre("SdkInitialized"));
    }
  }
};

TEST(SimulatedAds, InitialisesOnceAfterItsLatencyAndRefusesLoadsBefore) {
  SimWorld w(Sim{.initLatency = 0.5}, 7, false);
  w.net.loadInterstitial("i");
  w.net.createBanner("b", BannerPosition::BottomCenter);
  w.net.initialize();
  w.net.initialize();
  // The refusals were settled when the loads were requested. They still say SdkNotInitialized,
  // although initialize was called before this frame delivered them.
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("InterstitialLoadFailed i SdkNotInitialized",
                                          "BannerLoadFailed b SdkNotInitialized"));
  // One frame plus 0.45 s is about 0.467 s, short of the 0.5 s latency; the next 0.1 s crosses it.
  // The two further seconds would reveal a second notification from the repeated initialize call.
  w.seconds(0.45);
  EXPECT_THAT(w.notes.take(), IsEmpty());
  w.seconds(0.1);
  EXPECT_THAT(w.notes.take(), ElementsAre("SdkInitialized"));
  w.seconds(2);
  EXPECT_THAT(w.notes.take(), IsEmpty());
  EXPECT_TRUE(w.net.initialized());
}

TEST(SimulatedAds, LoadsAfterTheirLatencyInUnscaledTime) {
  SimWorld w(Sim{.loadLatency = 1.0});
  w.world.setTimeScale(0);  // the game is paused; ads are not
  w.net.loadInterstitial("i");
  w.net.loadRewarded("r");
  // 0.98 s is just short of the 1.0 s latency, and the 0.04 s below brings the total to 1.02 s.
  w.seconds(0.98);
  EXPECT_THAT(w.notes.take(), IsEmpty());
  EXPECT_FALSE(w.net.isInterstitialReady("i"));
  w.seconds(0.04);
  EXPECT_THAT(w.notes.take(), ElementsAre("InterstitialLoaded i", "RewardedLoaded r"));
  EXPECT_TRUE(w.net.isInterstitialReady("i"));
  EXPECT_TRUE(w.net.isRewardedReady("r"));
  // Readiness is kept per format: "i" was loaded as an interstitial, so it is not a ready rewarded
  // ad.
  EXPECT_FALSE(w.net.isRewardedReady("i"));
}

TEST(SimulatedAds, ARepeatedLoadGivesOneResult) {
  SimWorld w;
  w.net.loadRewarded("r");
  // This request joins the load under way. The log is read once at the end, so an extra result
  // from either repeat would break the match.
  w.net.loadRewarded("r");
  w.seconds(1.1);
  w.net.loadRewarded("r");  // already ready
  w.seconds(1.1);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedLoaded r"));
}

TEST(SimulatedAds, EmptyAdUnitsFail) {
  SimWorld w;
  w.net.loadInterstitial("");
  // One frame is enough although the load latency is a second: an empty unit is refused without
  // waiting. The logged line has no unit between the event and the error.
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("InterstitialLoadFailed InvalidAdUnit"));
}

// Outcomes of 200 interstitial loads, one at a time.
std::vector<std::string> loadOutcomes(uint64_t seed, const Sim& s) {
  SimWorld w(s, seed);
  std::vector<std::string> out;
  for (int i = 0; i < 200; ++i) {
    w.net.loadInterstitial("i");
    w.seconds(s.loadLatency + 0.02);
    auto n = w.notes.take();
    EXPECT_EQ(n.size(), 1u);
    // The empty placeholder keeps the list at 200 entries if a result is missing, so runs can
    // still be compared index by index.
    out.push_back(n.empty() ? "" : n[0]);
    // A ready ad makes further loads silent, so it has to be shown and closed before the next
    // round. The extra frame and take clear the display notifications, leaving one result per
    // round.
    if (w.net.isInterstitialReady("i")) {
      w.net.showInterstitial("i");
      w.net.closeAd();
      w.frames(1);
      w.notes.take();
    }
  }
  return out;
}

TEST(SimulatedAds, FailsAtTheConfiguredRatesDeterministicallyUnderASeed) {
  Sim s{.loadLatency = 0.1,
        .fillRate = 0.75,
        .failureRate = 0.2,
        .failureCodes = "NetworkError, NetworkTimeout"};
  std::vector<std::string> a = loadOutcomes(42, s);
  EXPECT_EQ(a, loadOutcomes(42, s));
  EXPECT_NE(a, loadOutcomes(43, s));
  std::map<std::string, int> counts;
  for (auto& o : a) ++counts[o];
  // 20% errors split over two codes; 80% * 25% no fill; the rest fill.
  EXPECT_EQ(counts.size(), 4u) << testing::PrintToString(counts);
  // Of 200 loads, 200 * 0.2 = 40 should be errors, 160 * 0.25 = 40 no fill and 120 filled. The
  // margins are about three standard deviations, and the fixed seed makes the counts repeatable.
  // Looking up a missing key adds it to the map, so the size has to be checked before these lines.
  EXPECT_NEAR(counts["InterstitialLoadFailed i NetworkError"] +
                  counts["InterstitialLoadFailed i NetworkTimeout"],
              40, 18);
  EXPECT_NEAR(counts["InterstitialLoadFailed i NoFill"], 40, 18);
  EXPECT_NEAR(counts["InterstitialLoaded i"], 120, 20);
}

TEST(SimulatedAds, CertainRatesNeedNoDraws) {
  struct Case {
    Sim s;
    std::string outcome;
  };
  // Built one by one: an aggregate array of these trips a false maybe-uninitialized
  // warning in GCC 12 at -O3.
  auto rates = [](double fill, double failure, std::string codes = "NetworkError") {
    Sim s;
    s.fillRate = fill;
    s.failureRate = failure;
    s.failureCodes = std::move(codes);
    return s;
  };
  const std::vector<Case> cases = {
      {rates(1, 0), "RewardedLoaded r"},
      {rates(0, 0), "RewardedLoadFailed r NoFill"},
      {rates(1, 1, "InternalError"), "RewardedLoadFailed r InternalError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    SimWorld w(c.s);
    // A copy of the generator's state. If the load drew from the game's generator, the next
    // numbers of the two would differ.
    RandomSource before = w.world.random();
    w.net.loadRewarded("r");
    w.seconds(1.1);
    EXPECT_THAT(w.notes.take(), ElementsAre(c.outcome));
    EXPECT_EQ(w.world.random().next(), before.next());  // the game's draws are untouched
  }
}

TEST(SimulatedAds, ARewardedShowClosedByTheControlNotifiesInOrder) {
  SimWorld w(Sim{.showDuration = 3.0});
  w.net.loadRewarded("r");
  w.seconds(1.1);
  w.notes.take();
  w.net.showRewarded("r");
  // The ad is used up by the show call itself, before any frame runs.
  EXPECT_FALSE(w.net.isRewardedReady("r"));
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedDisplayed r", "RewardedRevenuePaid r"));
  w.seconds(1.0);
  auto ad = w.net.showing();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->format, AdFormat::Rewarded);
  // One frame and one second of the three have passed: 3 - 1 - 1/60, about 1.983 s.
  EXPECT_NEAR(ad->remaining, 2.0 - 1.0 / 60, 1e-6);
  EXPECT_FALSE(ad->rewardEarned);
  w.seconds(2.0);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedReceivedReward r"));
  ASSERT_TRUE(w.net.showing());  // stays up until closed
  // About 3.017 s have been shown by now, so the remaining time stops at 0 and does not go
  // negative.
  EXPECT_EQ(w.net.showing()->remaining, 0);
  EXPECT_TRUE(w.net.closeAd());
  EXPECT_FALSE(w.net.showing());
  EXPECT_THAT(w.notes.take(), IsEmpty());  // queued, not delivered inside closeAd
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedHidden r"));
  EXPECT_FALSE(w.net.closeAd());
}

TEST(SimulatedAds, ARewardedAdClosedEarlyGivesNoReward) {
  SimWorld w;
  w.net.loadRewarded("r");
  w.seconds(1.1);
  w.notes.take();
  w.net.showRewarded("r");
  w.seconds(1);
  w.net.clickAd();
  w.net.closeAd();
  // The show lasts 5 s and was closed after 1 s. Waiting well past its end proves that no late
  // reward arrives; the revenue was paid on display regardless.
  w.seconds(10);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedDisplayed r", "RewardedRevenuePaid r",
                                          "RewardedClicked r", "RewardedHidden r"));
}

TEST(SimulatedAds, InterstitialsPayOnDisplayAndAutoCloseWhenAsked) {
  SimWorld w(Sim{.showDuration = 2.0, .autoClose = true});
  w.net.loadInterstitial("i");
  w.seconds(1.1);
  w.notes.take();
  w.net.showInterstitial("i");
  // 1.9 s is inside the 2 s show and the next 0.2 s passes its end. No displayed notification is
  // expected for interstitials, just the revenue.
  w.seconds(1.9);
  EXPECT_THAT(w.notes.take(), ElementsAre("InterstitialRevenuePaid i"));
  w.seconds(0.2);
  EXPECT_THAT(w.notes.take(), ElementsAre("InterstitialHidden i"));
  EXPECT_FALSE(w.net.showing());
}

TEST(SimulatedAds, ShowingWithoutAReadyAdOrOverAnotherFailsToDisplay) {
  SimWorld w;
  // Nothing is loaded yet, so this show fails, and the take below discards its notification. It
  // must not affect the load that follows.
  w.net.showInterstitial("i");
  w.net.loadInterstitial("i");
  w.net.loadRewarded("r");
  w.seconds(1.1);
  w.notes.take();
  w.net.showRewarded("r");
  w.net.showInterstitial("i");
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("RewardedDisplayed r", "RewardedRevenuePaid r",
                                          "InterstitialDisplayFailed i AdAlreadyShowing"));
  EXPECT_TRUE(w.net.isInterstitialReady("i"));  // still ready for later
  SimWorld fresh;
  fresh.net.showRewarded("r");
  fresh.frames(1);
  EXPECT_THAT(fresh.notes.take(), ElementsAre("RewardedDisplayFailed r AdNotReady"));
}

TEST(SimulatedAds, BannersLoadShowAndPayPerShowing) {
  SimWorld w;
  w.net.showBanner("b");  // before creation: remembered
  w.net.createBanner("b", BannerPosition::BottomCenter);
  w.net.setBannerBackgroundColor("b", Color::black());
  ASSERT_EQ(w.net.banners().size(), 1u);
  EXPECT_TRUE(w.net.banners()[0].visible);
  EXPECT_FALSE(w.net.banners()[0].loaded);
  EXPECT_EQ(w.net.banners()[0].background, Color::black());
  w.seconds(1.1);
  // The banner was already marked visible, so its first impression is paid as soon as it has
  // loaded.
  EXPECT_THAT(w.notes.take(), ElementsAre("BannerLoaded b", "BannerRevenuePaid b"));
  w.net.showBanner("b");  // already visible: no new impression
  w.net.clickBanner("b");
  w.net.hideBanner("b");
  w.net.clickBanner("b");  // hidden: cannot be clicked
  // Hiding and showing again starts a new impression, hence the single further payment; the one
  // click logged is the one made while the banner was visible.
  w.net.showBanner("b");
  w.frames(1);
  EXPECT_THAT(w.notes.take(), ElementsAre("BannerClicked b", "BannerRevenuePaid b"));
}

TEST(SimulatedAds, ConfigFromSettingsRefusesUnknownCodesAndClampsRates) {
  Settings s = Settings::builtInDefaults();
  s.set("ads.simulated.fillRate", 1.5);
  s.set("ads.simulated.loadLatency", -2.0);
  SimulatedAdConfig c = SimulatedAdConfig::fromSettings(s);
  EXPECT_EQ(c.fillRate, 1.0f);
  EXPECT_EQ(c.loadLatency, 0.0);
  // These codes come from the built-in defaults, as the test has not set any yet.
  EXPECT_THAT(c.failureCodes, ElementsAre(AdErrorCode::NetworkError, AdErrorCode::NetworkTimeout,
                                          AdErrorCode::InternalError));
  // One unknown name refuses the whole configuration, even though the first name in the list is
  // valid.
  s.set("ads.simulated.failureCodes", std::string("NetworkError,Gremlins"));
  try {
    SimulatedAdConfig::fromSettings(s);
    ADD_FAILURE() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("unknown error code 'Gremlins'"));
  }
}

}  // namespace
}  // namespace ft
