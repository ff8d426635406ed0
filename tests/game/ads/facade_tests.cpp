// The ad facade: the banner's scaled wait, the forwards with and without an adapter, and
// the level skip granted by a paid-out rewarded video in a fixture round.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "platform/overlay.h"
#include "shell/progress_keys.h"
#include "ui/graphics.h"

namespace ft::ads_test {
namespace {

// The 0.2 s wait is bracketed by looks at 0.15 s and 0.25 s. The log line belongs to the forward,
// so it is absent until the wait ends.
TEST_F(AdsTest, BannerRequestForwardsAfterPointTwoSecondsOfGameTime) {
  openAndInit("Services");
  facade()->Show_Banner_ADS();
  rt_.seconds(0.15);
  EXPECT_EQ(fake().count("showBanner"), 0u);
  EXPECT_FALSE(rt_.logged("Show Banner"));
  rt_.seconds(0.1);
  EXPECT_EQ(fake().count("showBanner"), 1u);
  EXPECT_EQ(rt_.countLogged("Show Banner"), 1u);
}

TEST_F(AdsTest, TwoQuickBannerRequestsForwardTwiceAndShowOnce) {
  openAndInit("Services");
  facade()->Show_Banner_ADS();
  rt_.seconds(0.1);
  // The second request neither replaces nor extends the first. Their waits end at about 0.2 s and
  // 0.3 s and each writes its line, but the adapter already records the banner as showing and
  // drops the second forward.
  facade()->Show_Banner_ADS();
  rt_.seconds(0.5);
  EXPECT_EQ(rt_.countLogged("Show Banner"), 2u);
  EXPECT_EQ(fake().count("showBanner"), 1u);
}

TEST_F(AdsTest, BannerWaitHoldsWhileTheGameIsPaused) {
  openAndInit("Services");
  world().setTimeScale(0);
  facade()->Show_Banner_ADS();
  rt_.seconds(3);
  EXPECT_FALSE(rt_.logged("Show Banner"));
  world().setTimeScale(1);
  // Had the 3 s at scale 0 counted, the line would be here by now. The full 0.2 s has to pass
  // after the game resumes.
  rt_.seconds(0.15);
  EXPECT_FALSE(rt_.logged("Show Banner"));
  rt_.seconds(0.1);
  EXPECT_TRUE(rt_.logged("Show Banner"));
}

TEST_F(AdsTest, BannerWaitSurvivesASceneLoad) {
  openAndInit("Glass");
  facade()->Show_Banner_ADS();
  // The load takes effect in the next frame, while the banner wait is still running, so the wait
  // must not end with the scene it began in.
  world().loadScene("Loading");
  rt_.frame();
  ASSERT_EQ(world().sceneName(), "Loading");
  rt_.seconds(0.3);
  EXPECT_GE(rt_.countLogged("Show Banner"), 1u);
  EXPECT_TRUE(adapter()->bannerShowing());
}

TEST_F(AdsTest, WithoutAnAdapterEachRequestOnlyLogs) {
  openAndInit("Facade");
  ASSERT_EQ(adapter(), nullptr);
  facade()->HideBanner_ADS();
  facade()->ShowInterstitial();
  facade()->ShowRewardedVideo();
  facade()->Show_Banner_ADS();
  // The banner line is missing from this exact list because that request still waits its 0.2 s,
  // while the other three log at once.
  EXPECT_EQ(rt_.logLines(), (std::vector<std::string>{"Hide Banner", "Show INS", "Show Reward"}));
  rt_.seconds(0.25);
  EXPECT_TRUE(rt_.logged("Show Banner"));
  // The facade reaches the network only through the adapter, so without one the transcript stays
  // empty.
  EXPECT_EQ(fake().transcript(), std::vector<std::string>{});
}

TEST_F(AdsTest, RequestsForwardToTheAdapterBeforeTheirLogLine) {
  openAndInit("Services");
  // The log sink sees the line after the network saw the forward. (With no video ready the
  // rewarded request also posts a notice, which writes a line of its own.)
  std::vector<size_t> callsAtLine;
  world().logHub().addSink([&](std::string_view l) {
    if (!l.starts_with("notice: ")) callsAtLine.push_back(fake().calls().size());
  });
  facade()->ShowInterstitial();
  facade()->ShowRewardedVideo();
  facade()->Show_Banner_ADS();
  rt_.seconds(0.25);
  facade()->HideBanner_ADS();
  // Nothing is ready, so the interstitial and rewarded requests make two calls each, a readiness
  // check and a load, giving 2 and 4. The banner's show and hide add one each. Logging before
  // forwarding would give 0, 2, 4, 5 instead.
  EXPECT_EQ(callsAtLine, (std::vector<size_t>{2, 4, 5, 6}));
  EXPECT_EQ(fake().transcript().back(), "hideBanner(\"unit-banner\")");
}

// ---------------------------------------------------------------- level skip in a round

class SkipTest : public AdsTest {
 protected:
  void SetUp() override {
    // The three numbers differ so that a mix-up between the keys shows. They are stored before the
    // scene opens, so the round starts with them in place.
    world().prefs().setInt(keys::GLASS_LEVEL_NUMBER, 1);
    world().prefs().setInt(keys::DISPLAY_LEVEL_NUMBER, 4);
    world().prefs().setInt(keys::LOAD_SCENE_NUMBER, 2);
    openAndInit("Glass");
    ASSERT_NE(Glass_GameManager::instance.get(), nullptr);
  }
  int pref(const char* key) { return world().prefs().getInt(key); }
  void expectLevelUnchanged() {
    EXPECT_EQ(pref(keys::GLASS_LEVEL_NUMBER), 1);
    EXPECT_EQ(pref(keys::DISPLAY_LEVEL_NUMBER), 4);
    EXPECT_EQ(pref(keys::LOAD_SCENE_NUMBER), 2);
    EXPECT_EQ(world().sceneName(), "Glass");
  }
  void watchVideo() {
    // A failed ASSERT returns only from this helper, so the calling test would carry on and fail
    // at its later checks.
    ASSERT_TRUE(rt_.call("Glass_GameManager", "Glass_GameManager", "WatchVideo_To_Skip_Lvl"));
  }
};

TEST_F(SkipTest, PaidOutRewardedVideoSkipsTheLevelOnceWithoutAnInterstitial) {
  fake().setReady(AdFormat::Rewarded, kRewardUnit, true);
  watchVideo();
  EXPECT_EQ(fake().count("showRewarded"), 1u);
  EXPECT_TRUE(rt_.logged("Show Reward"));

  fire(AdNotice::RewardedDisplayed, kRewardUnit);
  // The revenue notice is what grants the skip, not the display or the reward notice. Each of the
  // three numbers goes up by one.
  fire(AdNotice::RewardedRevenuePaid, kRewardUnit);
  EXPECT_EQ(pref(keys::GLASS_LEVEL_NUMBER), 2);
  EXPECT_EQ(pref(keys::DISPLAY_LEVEL_NUMBER), 5);
  EXPECT_EQ(pref(keys::LOAD_SCENE_NUMBER), 3);
  // The notice is delivered at the end of its frame, so the scene change is only pending here and
  // happens in the next frame.
  EXPECT_EQ(world().pendingScene(), std::optional<std::string>("Loading"));
  rt_.frame();
  EXPECT_EQ(world().sceneName(), "Loading");

  // The video closes afterwards, in the loading scene: nothing more is skipped.
  fire(AdNotice::RewardedReceivedReward, kRewardUnit);
  fire(AdNotice::RewardedHidden, kRewardUnit);
  EXPECT_EQ(pref(keys::GLASS_LEVEL_NUMBER), 2);
  EXPECT_EQ(pref(keys::LOAD_SCENE_NUMBER), 3);
  EXPECT_FALSE(rt_.logged("Show INS"));
  // Neither a show nor a load may have been made, so the sum of both counts has to be zero.
  EXPECT_EQ(fake().count("showInterstitial") + fake().count("loadInterstitial"), 0u);
}

TEST_F(SkipTest, ReceivedRewardAloneGrantsNothing) {
  fake().setReady(AdFormat::Rewarded, kRewardUnit, true);
  watchVideo();
  fire(AdNotice::RewardedReceivedReward, kRewardUnit);
  fire(AdNotice::RewardedHidden, kRewardUnit);
  // A few more frames give a wrongly granted skip time to carry out its scene change before the
  // check.
  rt_.frames(3);
  expectLevelUnchanged();
}

TEST_F(SkipTest, DisplayFailureGrantsNothingAndReloadsAtOnce) {
  fake().setReady(AdFormat::Rewarded, kRewardUnit, true);
  watchVideo();
  fake().clearCalls();
  fire(AdNotice::RewardedDisplayFailed, kRewardUnit, AdErrorCode::InternalError);
  // A display failure loads again in the same frame, unlike a load failure, which waits at least 2
  // s.
  EXPECT_EQ(fake().transcript(), std::vector<std::string>{"loadRewarded(\"unit-reward\")"});
  rt_.frames(3);
  expectLevelUnchanged();
}

TEST_F(SkipTest, NoReadyVideoOnlyLoadsAndTheLaterRestartShowsNoInterstitial) {
  watchVideo();
  EXPECT_EQ(fake().count("showRewarded"), 0u);
  EXPECT_EQ(fake().count("loadRewarded"), 1u);
  rt_.frames(3);
  expectLevelUnchanged();
  // Pressing for the video is enough to keep this restart from asking for an interstitial, even
  // though no video was shown. A restart without that press does ask, as
  // EachPlainRestartAsksForOneInterstitial checks.
  ASSERT_TRUE(rt_.call("Glass_GameManager", "Glass_GameManager", "Restart_BT"));
  EXPECT_FALSE(rt_.logged("Show INS"));
}

// A store that keeps a list of every write, so a test can say no key changed at all.
class WriteLog : public PrefsStore {
 public:
  // A key that was never written reads as 0.
  int getInt(std::string_view key) const override {
    auto it = values.find(std::string(key));
    return it == values.end() ? 0 : it->second;
  }
  // A write is listed even when it stores the value already there, so an empty list means that
  // setInt was not called at all.
  void setInt(std::string_view key, int value) override {
    values[std::string(key)] = value;
    writes.emplace_back(key);
  }
  bool hasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
  std::map<std::string, int> values;
  std::vector<std::string> writes;
};

class SkipNoticeTest : public SkipTest {
 protected:
  void SetUp() override {
    auto store = std::make_unique<WriteLog>();
    // The world takes ownership on the next line, so this plain pointer is taken first and is
    // valid only while the world keeps that store.
    store_ = store.get();
    world().setPrefs(std::move(store));
    // The store must be in place before the base set-up writes its numbers and opens the round.
    // Those writes are then cleared, so the list holds only what the test causes.
    SkipTest::SetUp();
    store_->writes.clear();
  }
  const Notice* notice() { return Platform::current()->notices().current(); }
  // What the overlay canvas shows of the front notice; empty when nothing.
  std::string shownNotice() {
    // A missing object, an inactive one and one without a Text all give an empty string, so
    // callers cannot tell these cases apart.
    GameObject* o = rt_.object(overlay::kNotice);
    if (!o || !o->activeInHierarchy()) return {};
    Text* t = o->getComponent<Text>();
    return t ? t->text : std::string();
  }
  WriteLog* store_ = nullptr;
};

TEST_F(SkipNoticeTest, NoReadyVideoShowsTheNoticeAndChangesNoStoredKey) {
  watchVideo();
  rt_.frame();
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->text, Mediation_ADS_Manager::kNoVideoNotice);
  // The literal wording is checked as well as the constant, so changing the constant alone fails
  // here.
  EXPECT_EQ(notice()->text, "No video available right now, try again in a moment");
  EXPECT_EQ(shownNotice(), notice()->text) << "the player sees it on the overlay canvas";
  EXPECT_TRUE(rt_.logged("notice: No video available right now, try again in a moment"));
  EXPECT_EQ(fake().count("showRewarded"), 0u);

  // A second press while the notice shows: still one notice, still nothing stored.
  watchVideo();
  rt_.seconds(1.0);
  EXPECT_EQ(Platform::current()->notices().size(), 1u);
  // The repeated notice is logged again but not queued again, hence two lines for one entry.
  EXPECT_EQ(rt_.countLogged("notice: No video available right now, try again in a moment"), 2u);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(store_->writes.empty()) << "first write: " << store_->writes.front();
  expectLevelUnchanged();

  rt_.seconds(NoticeQueue::kDefaultSeconds);
  EXPECT_EQ(shownNotice(), "") << "the notice goes by itself";
}

TEST_F(SkipNoticeTest, AReadyVideoShowsNoNotice) {
  fake().setReady(AdFormat::Rewarded, kRewardUnit, true);
  watchVideo();
  rt_.frame();
  EXPECT_EQ(fake().count("showRewarded"), 1u);
  EXPECT_EQ(notice(), nullptr);
  EXPECT_EQ(shownNotice(), "");
}

TEST_F(SkipTest, EachPlainRestartAsksForOneInterstitial) {
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(rt_.call("Glass_GameManager", "Glass_GameManager", "Restart_BT"));
    // The log is not cleared between rounds, so the count has to equal the round number.
    EXPECT_EQ(rt_.countLogged("Show INS"), static_cast<size_t>(round));
    rt_.frame();
    ASSERT_EQ(world().sceneName(), "Loading");
    world().loadScene("Glass");
    rt_.frame();
  }
  // Readiness checks are counted because loads would not show every request: the first round's
  // load is never answered, so later requests start no other.
  EXPECT_EQ(fake().count("isInterstitialReady"), 3u);
}

TEST_F(SkipTest, RewardAfterTheRoundWasUnloadedChangesNothing) {
  world().loadScene("Loading");
  rt_.frame();
  ASSERT_EQ(world().sceneName(), "Loading");
  // The skip belongs to the round that asked for it. With that round unloaded, the paid-out notice
  // must change no number and request no scene.
  fire(AdNotice::RewardedRevenuePaid, kRewardUnit);
  rt_.frame();
  EXPECT_EQ(pref(keys::GLASS_LEVEL_NUMBER), 1);
  EXPECT_EQ(pref(keys::LOAD_SCENE_NUMBER), 2);
  EXPECT_EQ(world().sceneName(), "Loading");
  EXPECT_FALSE(world().pendingScene().has_value());
}

}  // namespace
}  // namespace ft::ads_test
