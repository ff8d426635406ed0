/*
 * Checks what the platform offers a game (opening URLs, app details, on-screen notices, and the
 * handling of the ad key) in a headless world. Each test builds a PlatformWorld, handing over an
 * opener, a network or settings in PlatformOptions where it needs its own. What happened is then
 * read from the platform's state and from the log lines the fixture captures. Several tests
 * compare those lines as a whole list, so one more log line anywhere on the way makes them fail.
 */
#include "platform/platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace ft {
namespace {

using test::NoticeLog;
using test::PlatformWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// An address needs http or https, in either letter case, and a host that is not empty. It is
// handed on as written, except that a space becomes %20; a newline gets the whole address refused.
TEST(OpenUrl, OpensOnlyWebAddresses) {
  struct Case {
    std::string url;
    const char* opened;  // what the opener receives; null when refused
  } cases[] = {
      {"https://store.example.com/store/apps/details?id=a.b.c",
       "https://store.example.com/store/apps/details?id=a.b.c"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://EXAMPLE.COM/x", "HTTPS://EXAMPLE.COM/x"},
      {"https://store.example.com/store/apps/developer?id=Example Company",
       "https://store.example.com/store/apps/developer?id=Example%20Company"},
      {"market://details?id=a.b.c", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"https://", nullptr},
      {"https:///path", nullptr},
      {"", nullptr},
      {"store.example.com/store", nullptr},
      {"https://example.com/\nrm -rf", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Declared before the world, so it outlives the opener that holds a reference to it.
    std::vector<std::string> handed;
    PlatformOptions o;
    o.opener = [&](const std::string& u) {
      handed.push_back(u);
      return true;
    };
    PlatformWorld w(std::move(o));
    // A refused address must not reach the opener or openedUrls() and leaves exactly one log line;
    // an opened one appears in both and logs nothing.
    bool ok = w.platform->openURL(c.url);
    EXPECT_EQ(ok, c.opened != nullptr);
    if (c.opened) {
      EXPECT_THAT(handed, ElementsAre(c.opened));
      EXPECT_THAT(w.platform->openedUrls(), ElementsAre(c.opened));
      EXPECT_THAT(w.lines, IsEmpty());
    } else {
      EXPECT_THAT(handed, IsEmpty());
      EXPECT_THAT(w.platform->openedUrls(), IsEmpty());
      EXPECT_THAT(w.lines, ElementsAre(HasSubstr("open URL refused")));
    }
  }
}

TEST(OpenUrl, TheHeadlessOpenerLogsOneLineAndAFailingOpenerIsReported) {
  PlatformWorld w;
  w.platform->openURL("https://example.com/a");
  EXPECT_THAT(w.lines, ElementsAre("open URL: https://example.com/a"));
  w.lines.clear();
  // The opener can be replaced after installing. Its false becomes the result of openURL, and the
  // line says "failed", not "refused", because the address itself was acceptable.
  w.platform->setUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(w.platform->openURL("https://example.com/b"));
  EXPECT_THAT(w.lines, ElementsAre("open URL failed: https://example.com/b"));
}

// The page addresses end in "id=", so the caller appends the package or the company name. The
// product name is left alone to show a default next to the changed values.
TEST(AppInfo, ComesFromSettingsWithTheStoreAddresses) {
  Settings s = Settings::builtInDefaults();
  s.set("app.packageId", std::string("a.b.c"));
  s.set("store.host", std::string("apps.example.org"));
  PlatformOptions o;
  o.settings = s;
  PlatformWorld w(std::move(o));
  const AppInfo& app = w.platform->appInfo();
  EXPECT_EQ(app.productName, "Four Trials");
  EXPECT_EQ(app.packageId, "a.b.c");
  EXPECT_EQ(app.companyName, "ExampleCompany");
  EXPECT_EQ(app.productPageAddress() + app.packageId,
            "https://apps.example.org/store/apps/details?id=a.b.c");
  EXPECT_EQ(app.developerPageAddress() + app.companyName,
            "https://apps.example.org/store/apps/developer?id=ExampleCompany");
  EXPECT_EQ(Platform::current(), w.platform);
}

// The second install returns the same object, so pointers taken from the first stay valid, while
// the network given in the options replaces the simulated one.
TEST(Platform, InstallingAgainKeepsTheOneSystemAndAppliesWhatIsGiven) {
  PlatformWorld w;
  PlatformOptions o;
  o.ads = std::make_unique<FakeAdNetwork>();
  Platform& again = installPlatform(w.world, std::move(o));
  EXPECT_EQ(&again, w.platform);
  EXPECT_NE(dynamic_cast<FakeAdNetwork*>(&again.ads()), nullptr);
  // simulatedAds() is null as soon as another kind of network is in use.
  EXPECT_EQ(again.simulatedAds(), nullptr);
}

TEST(Platform, NoticesShowInTurnInUnscaledTime) {
  PlatformWorld w;
  // Scaled time stands still, so the notices can only run out by unscaled time.
  w.world.setTimeScale(0);
  NoticeQueue& q = w.platform->notices();
  q.post("one", 1.0f);
  q.post("two", 1.0f);
  q.post("two", 1.0f);  // repeats coalesce
  EXPECT_EQ(q.size(), 2u);
  // "one" fills the first second and "two" the next: the checks fall at 0.5, 1.1 and 2.1 s. Had
  // the repeat been queued as well, "two" would still be showing at the last one.
  w.seconds(0.5);
  EXPECT_EQ(q.current()->text, "one");
  w.seconds(0.6);
  EXPECT_EQ(q.current()->text, "two");
  w.seconds(1.0);
  EXPECT_EQ(q.current(), nullptr);
  // Each post is logged, even one that is merged into a notice already waiting.
  EXPECT_THAT(w.lines, ElementsAre("notice: one", "notice: two", "notice: two"));
}

// The account key goes to the network and nowhere else: not in any log line of a full run of
// the simulated network, of the settings diagnostics, or of a settings error.
TEST(Platform, TheSdkKeyNeverReachesTheLog) {
  const std::string secret = "Zq7-SECRET-key-9f3b";
  PlatformOptions o;
  // The key comes in through the environment lookup, like a real one would. The other variables
  // make the run certain to finish: no failures, always an ad, and an ad that closes without a
  // press.
  o.settings = Settings::load(FT_SOURCE_ASSETS, std::nullopt,
                              [&](const std::string& n) -> std::optional<std::string> {
                                if (n == "FOURTRIALS_ADS_SDKKEY") return secret;
                                if (n == "FOURTRIALS_ADS_SIMULATED_FAILURERATE") return "0";
                                if (n == "FOURTRIALS_ADS_SIMULATED_FILLRATE") return "1";
                                if (n == "FOURTRIALS_ADS_SIMULATED_AUTOCLOSE") return "true";
                                return std::nullopt;
                              });
  PlatformWorld w(std::move(o));
  const Settings& s = w.platform->settings();
  // Without the key in place the search at the end would pass for the wrong reason, so the test
  // stops here.
  ASSERT_EQ(s.getString("ads.sdkKey"), secret);
  for (const std::string& line : s.summary()) w.world.logHub().write(line);
  AdNetwork& ads = w.platform->ads();
  NoticeLog notes;
  notes.attach(ads);
  ads.setSdkKey(s.getString("ads.sdkKey"));
  ads.initialize();
  // The waits leave time for initialising, then for loading, then for the ad to play and close.
  // Nothing here depends on their exact length.
  w.seconds(1);
  ads.loadRewarded(s.getString("ads.rewardedUnit"));
  ads.createBanner(s.getString("ads.bannerUnit"), BannerPosition::BottomCenter);
  ads.showBanner(s.getString("ads.bannerUnit"));
  w.seconds(2);
  ads.showRewarded(s.getString("ads.rewardedUnit"));
  w.seconds(6);
  // Proves that the ad ran to its end, so the log being searched covers the whole life of a show.
  EXPECT_THAT(notes.seen, testing::Contains("RewardedHidden YOUR_REWARDED_UNIT_ID"));
  Settings bad = Settings::builtInDefaults();
  bad.set("ads.sdkKey", secret);
  try {
    // Reading a text key as a number throws, and the message goes to the same log as the rest.
    bad.getInt("ads.sdkKey");
  } catch (const SettingsError& e) {
    w.world.logHub().write(e.what());
  }
  // The log does mention the key, by its length of 19, so the search below is not run on a log
  // that leaves the key out.
  EXPECT_THAT(w.lines, testing::Contains("ads: simulated network, key <set, 19 chars>"));
  // Searches for a piece from the middle of the key, so a shortened or partly masked key is caught
  // as well.
  for (const std::string& line : w.lines) EXPECT_THAT(line, Not(HasSubstr("SECRET")));
}

}  // namespace
}  // namespace ft
