// The ad network adapter against the scripted network: start-up order, the retry back-off,
// what each notice does, and the banner record.
#include <ostream>
#include <string>
#include <vector>

#include "ads_fixture.h"

namespace ft::ads_test {
namespace {

using Calls = std::vector<std::string>;

// Start-up runs in two stages. Opening the scene sets the key and initialises the SDK, and nothing
// else reaches the network until the SdkInitialized notice arrives, because loads and the banner
// need an initialised SDK.
TEST_F(AdsTest, StartUpSetsKeyThenInitialisesThenPreparesTheThreeFormats) {
  rt_.open("Services");
  rt_.frame();
  // The transcript masks the key and gives only its length, 22 for kSecretKey, so the value itself
  // is checked through sdkKey() on the next line.
  EXPECT_EQ(fake().transcript(), (Calls{"setSdkKey(\"<set, 22 chars>\")", "initialize()"}));
  EXPECT_EQ(fake().sdkKey(), kSecretKey);
  EXPECT_EQ(fake().handlerCount(AdNotice::InterstitialLoaded), 0u);

  fake().clearCalls();
  fire(AdNotice::SdkInitialized);
  EXPECT_EQ(fake().transcript(),
            (Calls{"loadInterstitial(\"unit-inter\")", "loadRewarded(\"unit-reward\")",
                   "createBanner(\"unit-banner\", \"BottomCenter\")",
                   "setBannerBackgroundColor(\"unit-banner\", \"0,0,0,1\")"}));
  // Exactly one handler for each notice matters: a second one would write every line twice and
  // react twice.
  for (AdNotice n : kAllAdNotices) EXPECT_EQ(fake().handlerCount(n), 1u) << adNoticeName(n);
  EXPECT_FALSE(adapter()->bannerShowing());
  for (const std::string& line : rt_.logLines())
    EXPECT_EQ(line.find(kSecretKey), std::string::npos) << line;
}

TEST_F(AdsTest, UnitIdsWrittenInTheSceneWinOverTheSettings) {
  // Only the rewarded unit is written in the scene, so the interstitial has to fall back to
  // unit-inter from the settings.
  scenes_.add("Custom", scene("Custom", R"(
    {"id": "m", "name": "Mediation_ADS_Manager",
     "components": [{"type": "Mediation_ADS_Manager", "RewardedAdUnitId": "scene-reward"}]})"));
  openAndInit("Custom");
  // openAndInit answered the first rewarded load under unit-reward, not scene-reward. The load
  // expected below therefore also relies on that answer ending the pending load whatever unit it
  // names.
  adapter()->MEDIATION_ShowRewardedAd();
  adapter()->MEDIATION_ShowInterstitial();
  EXPECT_EQ(fake().transcript(),
            (Calls{"isRewardedReady(\"scene-reward\")", "loadRewarded(\"scene-reward\")",
                   "isInterstitialReady(\"unit-inter\")", "loadInterstitial(\"unit-inter\")"}));
}

// One row describes a full-screen format, so that each parameterised test runs the same steps for
// interstitial and rewarded. The banner has no row because its failures are never retried.
struct FormatCase {
  const char* name;
  AdFormat format;
  AdNotice loaded;
  AdNotice failed;
  AdNotice hidden;
  AdNotice displayFailed;
  const char* loadOp;
  const char* unit;
  // The line ends in NoFill, so it matches only failures fired with that code.
  const char* failLine;
};
const FormatCase kFormats[] = {
    {"Interstitial", AdFormat::Interstitial, AdNotice::InterstitialLoaded,
     AdNotice::InterstitialLoadFailed, AdNotice::InterstitialHidden,
     AdNotice::InterstitialDisplayFailed, "loadInterstitial", kInterUnit,
     "Interstitial failed to load with error code: NoFill"},
    {"Rewarded", AdFormat::Rewarded, AdNotice::RewardedLoaded, AdNotice::RewardedLoadFailed,
     AdNotice::RewardedHidden, AdNotice::RewardedDisplayFailed, "loadRewarded", kRewardUnit,
     "Rewarded ad failed to load with error code: NoFill"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class RetryTest : public AdsTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // Fails one load and checks that exactly one new load follows `delay` seconds later.
  void failAndExpectRetryAfter(double delay) {
    const FormatCase& f = GetParam();
    // Both records are emptied so that the counts below belong to this failure alone.
    fake().clearCalls();
    rt_.clearLog();
    fire(f.failed, f.unit, AdErrorCode::NoFill);
    EXPECT_EQ(rt_.countLogged(f.failLine), 1u);
    // The two waits bracket the retry. For a delay of 2 the load count is read at about 1.9 s,
    // where it must be 0, and again at about 2.05 s, where it must be 1.
    rt_.seconds(delay - 0.1);
    EXPECT_EQ(fake().count(f.loadOp), 0u) << "retry came before " << delay << " s";
    rt_.seconds(0.15);
    EXPECT_EQ(fake().count(f.loadOp), 1u) << "no retry " << delay << " s after the failure";
  }
};

TEST_P(RetryTest, DelaysDoubleUpTo64AndStartAgainAfterASuccess) {
  openAndInit("Services");
  // Each call leaves the retried load unanswered, and the failure fired by the next call answers
  // it, so the failures run on without a success. The sixth reaches 2^6 = 64 and the later two
  // stay there.
  for (double delay : {2, 4, 8, 16, 32, 64, 64, 64}) failAndExpectRetryAfter(delay);
  // A success sets the failure count back to zero, so the next failure counts as the first again
  // and waits 2 s.
  fire(GetParam().loaded, GetParam().unit);
  failAndExpectRetryAfter(2);
  failAndExpectRetryAfter(4);
}

TEST_P(RetryTest, RetryWaitsInScaledTime) {
  openAndInit("Services");
  world().setTimeScale(0);
  fire(GetParam().failed, GetParam().unit, AdErrorCode::NoFill);
  // The 2 s wait does not advance at time scale 0, so even ten seconds of frames bring no load.
  // Once the scale is back at 1, 2.1 s covers the whole wait.
  rt_.seconds(10);
  EXPECT_EQ(fake().count(GetParam().loadOp), 0u);
  world().setTimeScale(1);
  rt_.seconds(2.1);
  EXPECT_EQ(fake().count(GetParam().loadOp), 1u);
}

// The generator's names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, RetryTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsTest, InterstitialAndRewardedCountFailuresSeparately) {
  openAndInit("Services");
  // The three failures come in consecutive frames, well inside the first 2 s delay, so no retry
  // gets in between.
  for (int i = 0; i < 3; ++i) fire(AdNotice::InterstitialLoadFailed, kInterUnit);
  EXPECT_EQ(adapter()->interstitialRetries(), 3);
  EXPECT_EQ(adapter()->rewardedRetries(), 0);

  fire(AdNotice::RewardedLoadFailed, kRewardUnit);
  fire(AdNotice::RewardedLoaded, kRewardUnit);  // resets the rewarded count only
  EXPECT_EQ(adapter()->rewardedRetries(), 0);
  EXPECT_EQ(adapter()->interstitialRetries(), 3);

  // Display failures and closings leave the counts alone.
  fire(AdNotice::InterstitialDisplayFailed, kInterUnit);
  fire(AdNotice::InterstitialHidden, kInterUnit);
  EXPECT_EQ(adapter()->interstitialRetries(), 3);
}

TEST(AdsRetryDelay, PowersOfTwoCappedAtTheSixth) {
  // Attempt 5 gives 2^5 = 32 and attempt 6 gives 64. Attempt 1000 shows that a very long run of
  // failures neither overflows nor lengthens the delay. Powers of two are exact in a float, so
  // plain equality is enough.
  const std::vector<std::pair<int, float>> cases = {{1, 2},  {2, 4},  {5, 32},
                                                    {6, 64}, {7, 64}, {1000, 64}};
  for (auto [attempt, delay] : cases)
    EXPECT_EQ(Mediation_ADS_Manager::retryDelaySeconds(attempt), delay) << attempt;
}

// What each notice writes and which SDK call follows it at once.
struct NoticeCase {
  AdNotice notice;
  const char* unit;
  const char* line;
  // This is compared with the whole transcript, so an empty list means that the notice causes no
  // SDK call at all.
  Calls calls;
};

// Load failures of the two full-screen formats are left out of the table, since their load comes
// after a delay; RetryTest covers them.
TEST_F(AdsTest, EachNoticeWritesItsLineAndReloadsOnlyAfterClosingsAndDisplayFailures) {
  const std::vector<NoticeCase> cases = {
      {AdNotice::InterstitialLoaded, kInterUnit, "Interstitial loaded", {}},
      {AdNotice::InterstitialDisplayFailed,
       kInterUnit,
       "Interstitial failed to display with error code: AdNotReady",
       {"loadInterstitial(\"unit-inter\")"}},
      {AdNotice::InterstitialHidden,
       kInterUnit,
       "Interstitial dismissed",
       {"loadInterstitial(\"unit-inter\")"}},
      {AdNotice::InterstitialRevenuePaid, kInterUnit, "Interstitial revenue paid", {}},
      {AdNotice::RewardedLoaded, kRewardUnit, "Rewarded ad loaded", {}},
      {AdNotice::RewardedDisplayFailed,
       kRewardUnit,
       "Rewarded ad failed to display with error code: AdNotReady",
       {"loadRewarded(\"unit-reward\")"}},
      {AdNotice::RewardedDisplayed, kRewardUnit, "Rewarded ad displayed", {}},
      {AdNotice::RewardedClicked, kRewardUnit, "Rewarded ad clicked", {}},
      {AdNotice::RewardedHidden,
       kRewardUnit,
       "Rewarded ad dismissed",
       {"loadRewarded(\"unit-reward\")"}},
      {AdNotice::RewardedReceivedReward, kRewardUnit, "Rewarded ad received reward", {}},
      {AdNotice::RewardedRevenuePaid, kRewardUnit, "Rewarded ad revenue paid", {}},
      {AdNotice::BannerLoaded, kBannerUnit, "Banner ad loaded", {}},
      {AdNotice::BannerLoadFailed,
       kBannerUnit,
       "Banner ad failed to load with error code: AdNotReady",
       {}},
      {AdNotice::BannerClicked, kBannerUnit, "Banner ad clicked", {}},
      {AdNotice::BannerRevenuePaid, kBannerUnit, "Banner ad revenue paid", {}},
  };
  openAndInit("Services");
  for (const NoticeCase& c : cases) {
    // Each case starts with no load pending (a closing would not load again otherwise).
    fire(AdNotice::InterstitialLoaded, kInterUnit);
    fire(AdNotice::RewardedLoaded, kRewardUnit);
    fake().clearCalls();
    rt_.clearLog();
    std::optional<AdErrorCode> err;
    // An error goes only with notices that carry one, and it is always AdNotReady, which is why
    // the failure lines in the table end in that name.
    if (adNoticeHasError(c.notice)) err = AdErrorCode::AdNotReady;
    fire(c.notice, c.unit, err);
    // The whole log is compared, so a second line from the same notice would fail too.
    EXPECT_EQ(rt_.logLines(), Calls{c.line}) << adNoticeName(c.notice);
    EXPECT_EQ(fake().transcript(), c.calls) << adNoticeName(c.notice);
  }
  // A banner that failed is not retried, even later.
  fake().clearCalls();
  // 70 s is longer than the longest back-off of 64 s, so a retry scheduled by any case above would
  // have shown up by now.
  rt_.seconds(70);
  EXPECT_EQ(fake().transcript(), Calls{});
}

TEST_F(AdsTest, ShowRequestsShowAReadyAdOrStartALoad) {
  openAndInit("Services");
  // With nothing ready, the request asks for readiness and then loads. That load is still
  // unanswered when the ad is marked ready, and the second request shows the ad all the same.
  adapter()->MEDIATION_ShowInterstitial();
  fake().setReady(AdFormat::Interstitial, kInterUnit, true);
  adapter()->MEDIATION_ShowInterstitial();
  fake().setReady(AdFormat::Rewarded, kRewardUnit, true);
  adapter()->MEDIATION_ShowRewardedAd();
  EXPECT_EQ(fake().transcript(),
            (Calls{"isInterstitialReady(\"unit-inter\")", "loadInterstitial(\"unit-inter\")",
                   "isInterstitialReady(\"unit-inter\")", "showInterstitial(\"unit-inter\")",
                   "isRewardedReady(\"unit-reward\")", "showRewarded(\"unit-reward\")"}));
}

// At most one load per format under way or scheduled, whatever asks for one.
class PendingLoadTest : public RetryTest {
 protected:
  // While no ad is marked ready, this amounts to asking for a load, which is how the table test
  // below uses it.
  void showRequest() {
    if (GetParam().format == AdFormat::Interstitial)
      adapter()->MEDIATION_ShowInterstitial();
    else
      adapter()->MEDIATION_ShowRewardedAd();
  }
  size_t loads() { return fake().count(GetParam().loadOp); }
};

TEST_P(PendingLoadTest, ShowRequestsClosingsAndDisplayFailuresLoadOnlyWhenNoneIsPending) {
  const FormatCase& f = GetParam();
  // UnderWay means a load was sent and not answered yet; Scheduled means it failed and its retry
  // is still waiting.
  enum class Pending { None, UnderWay, Scheduled };
  enum class Ask { Show, Closing, DisplayFailure };
  struct Case {
    Pending pending;
    Ask ask;
    // From None the first ask starts a load and the other two find it pending, which makes 1 and
    // not 3.
    size_t loadsAtOnce;      // after asking three times
    // This is a running total, as the record is not cleared in between. A Scheduled case goes from
    // 0 to 1 when its own retry fires, and the asks must not have added another.
    size_t loadsAfterRetry;  // 2.1 s later
  };
  const Case cases[] = {
      {Pending::None, Ask::Show, 1, 1},
      {Pending::None, Ask::Closing, 1, 1},
      {Pending::None, Ask::DisplayFailure, 1, 1},
      {Pending::UnderWay, Ask::Show, 0, 0},
      {Pending::UnderWay, Ask::Closing, 0, 0},
      {Pending::UnderWay, Ask::DisplayFailure, 0, 0},
      {Pending::Scheduled, Ask::Show, 0, 1},
      {Pending::Scheduled, Ask::Closing, 0, 1},
      {Pending::Scheduled, Ask::DisplayFailure, 0, 1},
  };
  openAndInit("Services");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pending " << static_cast<int>(c.pending) << ", ask "
                                      << static_cast<int>(c.ask));
    // The success also resets the failure count, so each Scheduled case waits the first delay of 2
    // s and the 2.1 s below is enough.
    fire(f.loaded, f.unit);  // answers the load the case before left under way
    // A Scheduled case passes through UnderWay: the request starts a load, and the failure on the
    // next line turns it into a waiting retry.
    if (c.pending != Pending::None) showRequest();
    if (c.pending == Pending::Scheduled) fire(f.failed, f.unit, AdErrorCode::NoFill);
    fake().clearCalls();
    for (int i = 0; i < 3; ++i) {
      if (c.ask == Ask::Show) showRequest();
      if (c.ask == Ask::Closing) fire(f.hidden, f.unit);
      if (c.ask == Ask::DisplayFailure) fire(f.displayFailed, f.unit, AdErrorCode::InternalError);
    }
    EXPECT_EQ(loads(), c.loadsAtOnce);
    rt_.seconds(2.1);
    EXPECT_EQ(loads(), c.loadsAfterRetry);
  }
}

TEST_P(PendingLoadTest, ALoadTheNetworkLeftUnansweredEndsWhenTheReadyAdIsShown) {
  const FormatCase& f = GetParam();
  openAndInit("Services");
  // Another ad on screen: this one stays ready, and the network ignores loads while ready.
  fake().setReady(f.format, f.unit, true);
  fire(f.displayFailed, f.unit, AdErrorCode::AdAlreadyShowing);
  ASSERT_EQ(loads(), 1u);
  // Showing the ready ad has to end the unanswered load's pending state. Otherwise the closing
  // below would start no load, and with no answer ever coming the format would stay without one.
  showRequest();
  fake().setReady(f.format, f.unit, false);
  fire(f.hidden, f.unit);
  EXPECT_EQ(loads(), 2u) << "the closing found the ignored load still pending";
}

// An instantiation belongs to one fixture class, so the one for RetryTest does not carry over to
// this derived class.
INSTANTIATE_TEST_SUITE_P(Formats, PendingLoadTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdsTest, BannerRecordAsksTheNetworkOnlyWhenItChanges) {
  openAndInit("Services", /*init=*/false);  // the SDK has not reported initialisation yet
  // The record changes with the request itself, even before the SDK is initialised and the banner
  // created.
  adapter()->MEDIATION_Show_BannerADS();
  EXPECT_TRUE(adapter()->bannerShowing());
  adapter()->MEDIATION_Show_BannerADS();
  fire(AdNotice::SdkInitialized);  // creating the banner does not touch the record
  EXPECT_TRUE(adapter()->bannerShowing());
  adapter()->MEDIATION_Show_BannerADS();
  adapter()->MEDIATION_Hide_BannerADS();
  adapter()->MEDIATION_Hide_BannerADS();
  EXPECT_FALSE(adapter()->bannerShowing());
  adapter()->MEDIATION_Show_BannerADS();
  // Six requests reach the network three times: the first show, the first hide and the show after
  // it. The others repeat the recorded state and are dropped.
  EXPECT_EQ(fake().count("showBanner"), 2u);
  EXPECT_EQ(fake().count("hideBanner"), 1u);
  EXPECT_EQ(fake().transcript().front(), "showBanner(\"unit-banner\")");
}

TEST_F(AdsTest, BannerNoticesNeverCorrectTheRecord) {
  openAndInit("Services");
  adapter()->MEDIATION_Show_BannerADS();
  fire(AdNotice::BannerLoadFailed, kBannerUnit, AdErrorCode::NoFill);
  EXPECT_TRUE(adapter()->bannerShowing());
  // The record still says showing after the failed load, so this repeated request makes no call.
  // Only show and hide requests change the record.
  adapter()->MEDIATION_Show_BannerADS();
  EXPECT_EQ(fake().count("showBanner"), 1u);
}

}  // namespace
}  // namespace ft::ads_test
