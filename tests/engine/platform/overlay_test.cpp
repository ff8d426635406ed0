// The platform's overlay canvas in a headless world: where the simulated network's
// banner, full-screen ad and the notice sit, and what a press on each does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/overlay.h"
#include "platform_fixture.h"
#include "ui/ui.h"

namespace ft::test {
namespace {

// A PlatformWorld with the UI and a simulated network that answers at once. Its handlers capture
// this, so an OverlayWorld must stay where it was built and not be copied or moved.
struct OverlayWorld : PlatformWorld {
  SimulatedAdNetwork* ads = nullptr;
  std::vector<AdNotice> notices;

  explicit OverlayWorld(Vec2 screen = {1280, 720}) {
    installUi(world);  // before anything shows: the canvas is built then
    world.setScreenSize(screen);
    SimulatedAdConfig cfg;
    // Waiting and chance are taken out, so one frame is enough for initialising and one for
    // loading.
    cfg.initLatency = cfg.loadLatency = 0;
    cfg.fillRate = 1;
    cfg.failureRate = 0;
    cfg.showDuration = 1;
    ads = &platform->simulateAds(cfg);
    for (AdNotice n : {AdNotice::BannerClicked, AdNotice::RewardedClicked})
      ads->on(n, [this, n](const AdNotification&) { notices.push_back(n); });
    ads->initialize();
    frames(1);
  }
  void bottomBanner() {
    ads->createBanner("banner", BannerPosition::BottomCenter);
    ads->showBanner("banner");
    frames(2);
  }
  // The frame in between is needed: the load has to land before the show can use it.
  void showRewarded() {
    ads->loadRewarded("reward");
    frames(1);
    ads->showRewarded("reward");
    frames(1);
  }
  // The name must exist, since the result of findAny is dereferenced directly.
  ScreenRect rectOf(const std::string& name) { return layoutOf(*world.findAny(name)).rect; }
  // Runs the frame that handles the press, so the notifications it causes are in notices on
  // return.
  void press(Vec2 at) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerDown;
    e.pos = at;
    world.queueInput(e);
    frames(1);
  }
};

TEST(PlatformOverlay, BannerAdAndNoticeSitWhereTheScreenLeavesRoom) {
  // Rectangles are x, y, width and height with y growing downwards. At 1280x720 the 728x64 banner
  // is centred at (1280 - 728) / 2 = 276 and ends at the bottom edge, 656 + 64 = 720; the 900x560
  // card is centred at (190, 80).
  struct Case {
    Vec2 screen;
    ScreenRect banner, panel;
  } cases[] = {
      {{1280, 720}, {276, 656, 728, 64}, {190, 80, 900, 560}},
      // Half the height: everything at half size. A narrow screen: the banner spans it,
      // the card leaves 20 px at each side.
      {{640, 360}, {138, 328, 364, 32}, {95, 40, 450, 280}},
      {{600, 720}, {0, 656, 600, 64}, {20, 80, 560, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    OverlayWorld o(c.screen);
    o.bottomBanner();
    EXPECT_EQ(o.rectOf(overlay::kBannerPrefix + std::string("banner")), c.banner);
    o.platform->notices().post("Saved");
    o.frames(1);
    ScreenRect toast = o.rectOf(overlay::kNotice);
    // The gap is 36 px at full height and shrinks with the screen: the notice ends at 656 - 36 =
    // 620 on 720 lines and at 328 - 18 = 310 on 360.
    EXPECT_NEAR(toast.y + toast.h, c.banner.y - 36 * c.screen.y / 720, 0.01)
        << "the notice sits above the bottom banner";
    o.showRewarded();
    EXPECT_EQ(o.rectOf(overlay::kAdPanel), c.panel);
  }
}

TEST(PlatformOverlay, APressGoesToTheBannerTheAdOrItsCloseControl) {
  OverlayWorld o;
  o.bottomBanner();
  o.press(o.rectOf(overlay::kBannerPrefix + std::string("banner")).center());
  EXPECT_EQ(o.notices, std::vector<AdNotice>{AdNotice::BannerClicked});

  o.showRewarded();
  ASSERT_TRUE(o.ads->showing());
  o.notices.clear();
  // The banner's centre is at y = 688, below the card, which ends at 80 + 560 = 640. This press
  // therefore shows that the ad takes presses beside its card too.
  o.press(o.rectOf(overlay::kBannerPrefix + std::string("banner")).center());
  o.press(o.rectOf(overlay::kAdPanel).center());
  EXPECT_EQ(o.notices,
            (std::vector<AdNotice>{AdNotice::RewardedClicked, AdNotice::RewardedClicked}))
      << "the full-screen ad covers the banner";
  EXPECT_TRUE(o.ads->showing());
  // Only a few frames of the one-second show have passed here, so the ad cannot have ended by
  // itself.
  o.press(o.rectOf(overlay::kAdClose).center());
  EXPECT_FALSE(o.ads->showing()) << "the close control works before the countdown ends";
  // Closing hides the ad's object but keeps it, which is why findAny still returns it.
  EXPECT_FALSE(o.world.findAny(overlay::kAd)->activeInHierarchy());
}

}  // namespace
}  // namespace ft::test
