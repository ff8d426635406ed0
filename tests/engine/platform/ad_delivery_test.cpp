// Notification delivery: queued by the network, handed to handlers between frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace ft {
namespace {

using test::NoticeLog;
using test::PlatformWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Replaces only the network. Settings stay unset here, and PlatformWorld fills in the built-in
// ones before it installs the platform.
PlatformOptions withFake() {
  PlatformOptions o;
  o.ads = std::make_unique<FakeAdNetwork>();
  return o;
}

// The cast is unchecked, so the world must have been built from withFake(); with any other network
// behind ads() the reference would be invalid.
FakeAdNetwork& fakeOf(PlatformWorld& w) {
  return static_cast<FakeAdNetwork&>(w.platform->ads());
}

TEST(AdDelivery, TheFakeDrivesEveryNotificationToItsOwnHandlerAtTheFrameEnd) {
  PlatformWorld w(withFake());
  FakeAdNetwork& fake = fakeOf(w);
  std::vector<AdNotification> got;
  // Each handler captures its own kind by value, so a notification that reaches the wrong handler
  // fails the check inside it.
  for (AdNotice k : kAllAdNotices)
    fake.on(k, [&got, k](const AdNotification& n) {
      EXPECT_EQ(n.notice, k);
      got.push_back(n);
    });
  // Fired in the order of kAllAdNotices, which is what lets got[i] be compared with
  // kAllAdNotices[i] below. Every kind is given the error code, though only those for which
  // adNoticeHasError holds may carry it on delivery.
  for (AdNotice k : kAllAdNotices)
    fake.fire(k, "unit-" + std::string(adNoticeName(k)), AdErrorCode::NetworkTimeout);
  EXPECT_THAT(got, IsEmpty());  // firing is not delivering
  w.frames(1);
  ASSERT_EQ(got.size(), std::size(kAllAdNotices));
  for (size_t i = 0; i < got.size(); ++i) {
    AdNotice k = kAllAdNotices[i];
    SCOPED_TRACE(adNoticeName(k));
    EXPECT_EQ(got[i].notice, k);
    EXPECT_EQ(got[i].adUnitId, "unit-" + std::string(adNoticeName(k)));
    EXPECT_EQ(got[i].info.adUnitId, got[i].adUnitId);
    EXPECT_EQ(got[i].error.has_value(), adNoticeHasError(k));
    if (got[i].error) {
      EXPECT_EQ(adErrorName(*got[i].error), "NetworkTimeout");
    }
    EXPECT_EQ(got[i].reward.has_value(), k == AdNotice::RewardedReceivedReward);
  }
  w.frames(1);
  EXPECT_EQ(got.size(), std::size(kAllAdNotices));  // each once
}

// The script and the transcript are reached through the fake, the calls go through the AdNetwork
// interface, and both are the same object. Readiness queries are recorded like other calls, but
// setReady, being part of the script, is not.
TEST(AdDelivery, TheFakeRecordsCallsAndAnswersReadinessFromItsScript) {
  PlatformWorld w(withFake());
  FakeAdNetwork& fake = fakeOf(w);
  fake.setReady(AdFormat::Rewarded, "r", true);
  AdNetwork& ads = fake;
  ads.setSdkKey("s3cr3t-key-value");
  ads.initialize();
  EXPECT_FALSE(ads.isInterstitialReady("i"));
  EXPECT_TRUE(ads.isRewardedReady("r"));
  EXPECT_FALSE(ads.isInterstitialReady("r"));  // readiness is per format and unit
  ads.showRewarded("r");
  ads.createBanner("b", BannerPosition::BottomCenter);
  ads.setBannerBackgroundColor("b", Color::black());
  ads.showBanner("b");
  ads.hideBanner("b");
  // The key is written down by its length alone: "s3cr3t-key-value" has 16 characters. The fake
  // still keeps the real value for sdkKey() below.
  EXPECT_THAT(fake.transcript(), ElementsAre("setSdkKey(\"<set, 16 chars>\")", "initialize()",
                                             "isInterstitialReady(\"i\")", "isRewardedReady(\"r\")",
                                             "isInterstitialReady(\"r\")", "showRewarded(\"r\")",
                                             "createBanner(\"b\", \"BottomCenter\")",
                                             "setBannerBackgroundColor(\"b\", \"0,0,0,1\")",
                                             "showBanner(\"b\")", "hideBanner(\"b\")"));
  EXPECT_EQ(fake.sdkKey(), "s3cr3t-key-value");
  // Counts by method name whatever the argument, so the queries for "i" and "r" add up to 2.
  EXPECT_EQ(fake.count("isInterstitialReady"), 2u);
}

// A frame end delivers what was queued when it began. A notification fired from inside a handler
// stays pending, so a chain such as init, then load, takes one frame per link and cannot loop
// within a single frame.
TEST(AdDelivery, WhatAHandlerCausesWaitsForTheNextFrame) {
  PlatformWorld w(withFake());
  FakeAdNetwork& fake = fakeOf(w);
  std::vector<std::string> seen;
  fake.on(AdNotice::SdkInitialized, [&](const AdNotification&) {
    seen.push_back("init");
    // As the adapter does: register the format handlers, then load.
    fake.on(AdNotice::InterstitialLoaded, [&](const AdNotification&) { seen.push_back("loaded"); });
    fake.fire(AdNotice::InterstitialLoaded, "i");
  });
  fake.fire(AdNotice::SdkInitialized);
  w.frames(1);
  EXPECT_THAT(seen, ElementsAre("init"));
  // The load fired by the init handler is queued but not delivered, although its handler is
  // already registered.
  EXPECT_EQ(fake.pendingCount(), 1u);
  w.frames(1);
  EXPECT_THAT(seen, ElementsAre("init", "loaded"));
}

// Handlers are looked up when a notification is delivered, not when it is fired. The batch is
// loaded, init, loaded: the first finds no handler, init registers one, and the last reaches it.
// All three were fired before that handler existed, yet the count is 1.
TEST(AdDelivery, AHandlerRegisteredMidBatchSeesTheRestOfTheBatch) {
  PlatformWorld w(withFake());
  FakeAdNetwork& fake = fakeOf(w);
  int loaded = 0;
  fake.on(AdNotice::SdkInitialized, [&](const AdNotification&) {
    fake.on(AdNotice::RewardedLoaded, [&](const AdNotification&) { ++loaded; });
  });
  fake.fire(AdNotice::RewardedLoaded, "r");  // before the handler exists: nobody hears it
  fake.fire(AdNotice::SdkInitialized);
  fake.fire(AdNotice::RewardedLoaded, "r");
  w.frames(1);
  EXPECT_EQ(loaded, 1);
}

// Has no behaviour of its own; it lends its life token to a handler.
class Owner : public Behaviour {};

TEST(AdDelivery, HandlersOfADestroyedOwnerAndRemovedHandlersAreNotCalled) {
  PlatformWorld w(withFake());
  FakeAdNetwork& fake = fakeOf(w);
  GameObject& o = w.world.createObject("Adapter");
  Owner* owner = o.addComponent<Owner>();
  int guarded = 0, removed = 0, plain = 0;
  // The weak token ties this handler to its owner. Once the owner is destroyed the handler is
  // skipped, so a lambda that captured the owner would not run on a dead object.
  fake.on(
      AdNotice::BannerClicked, [&](const AdNotification&) { ++guarded; },
      owner->lifeToken().weak());
  int id = fake.on(AdNotice::BannerClicked, [&](const AdNotification&) { ++removed; });
  fake.on(AdNotice::BannerClicked, [&](const AdNotification&) { ++plain; });
  fake.fire(AdNotice::BannerClicked, "b");
  w.frames(1);
  EXPECT_EQ(guarded, 1);
  // The two ways of going silent are tried side by side: off() with the id that on() returned, and
  // the death of the owner. The plain handler goes on to 2, which shows that the second
  // notification really was delivered.
  fake.off(id);
  w.world.destroy(o);
  fake.fire(AdNotice::BannerClicked, "b");
  w.frames(1);
  EXPECT_EQ(guarded, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(plain, 2);
  // The dead owner's handler is no longer counted either, so only the plain one is left.
  EXPECT_EQ(fake.handlerCount(AdNotice::BannerClicked), 1u);
}

// A behaviour that asks for a rewarded video from its Update, as the game's adapter does from a
// button press, and notes when the call returns.
class AskForVideo : public Behaviour {
 public:
  // Must be set before the first frame, because Update writes to it without a check.
  std::vector<std::string>* journal = nullptr;
  bool ask = false;
  void Update() override {
    journal->push_back("update " + std::to_string(Time::frameCount()));
    if (!ask) return;
    // Cleared before the call, so one request leads to one show even though Update runs each
    // frame.
    ask = false;
    Platform::current()->ads().showRewarded("r");
    journal->push_back("show returned");
  }
};

TEST(AdDelivery, TheSimulatedNetworkNotifiesBetweenFramesNeverInsideTheCall) {
  PlatformOptions o;
  o.settings = Settings::builtInDefaults();
  // With no waiting, no empty answers and no failures, each request is settled by the next frame
  // end and the order below is fixed.
  o.settings->set("ads.simulated.initLatency", 0.0);
  o.settings->set("ads.simulated.loadLatency", 0.0);
  o.settings->set("ads.simulated.fillRate", 1.0);
  o.settings->set("ads.simulated.failureRate", 0.0);
  PlatformWorld w(std::move(o));
  std::vector<std::string> journal;
  for (AdNotice k : kAllAdNotices)
    w.platform->ads().on(k, [&journal](const AdNotification& n) {
      journal.push_back(std::string(adNoticeName(n.notice)));
    });
  auto* b = w.world.createObject("Asker").addComponent<AskForVideo>();
  b->journal = &journal;
  w.platform->ads().initialize();
  w.frames(1);
  w.platform->ads().loadRewarded("r");
  w.frames(1);
  // Drops what initialising and loading wrote. Two frames have run by now, so the Update that asks
  // is number 3.
  journal.clear();
  b->ask = true;
  w.frames(2);
  // "show returned" comes before the first notification, and both notifications come before update
  // 4: they were delivered at the end of frame 3, outside the call that caused them.
  EXPECT_THAT(journal, ElementsAre("update 3", "show returned", "RewardedDisplayed",
                                   "RewardedRevenuePaid", "update 4"));
}

}  // namespace
}  // namespace ft
