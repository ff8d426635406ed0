// A full-screen ad of the simulated network over the red-light home screen: while it
// shows the game hears none of the device's keys, clicks or touches; once its countdown
// is over the keys that close it go no further either.
#include <gtest/gtest.h>

#include <functional>

#include "core/world.h"
#include "harness/runtime.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "register.h"
#include "ui/ui.h"

namespace ft::test {
namespace {

// Runs the real game scene with a simulated ad network whose load always succeeds, so each test
// starts from the same idle home screen. A test calls show() to put an ad up, queues input, runs a
// frame so that it is taken, then reads the outcome from ads->showing() and from which of
// HomeScreen and ExitDialog is active.
class InterstitialOverTheGame : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerGameTypes;
    rt = std::make_unique<Runtime>(o);
    rt->open("RedLight");
    rt->frames(2);
    SimulatedAdConfig cfg;
    // No latency, a fill rate of 1 and no failures make each load succeed by the next frame; the 1
    // s show duration is the countdown the tests wait out.
    cfg.initLatency = cfg.loadLatency = 0;
    cfg.fillRate = 1;
    cfg.failureRate = 0;
    cfg.showDuration = 1;
    Platform& p = *rt->world().system<Platform>();
    ads = &p.simulateAds(cfg);
    ads->initialize();
    rt->frames(1);
  }
  void show() {
    ads->loadInterstitial("inter");
    rt->frames(1);
    ASSERT_TRUE(ads->isInterstitialReady("inter"));
    ads->showInterstitial("inter");
    rt->frame();
    ASSERT_TRUE(ads->showing());
  }
  // Queues press and release together, so the next frame takes the whole click; the caller has to
  // run that frame.
  void click(Vec2 pos) {
    for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
      InputEvent e;
      e.kind = kind;
      e.pos = pos;
      rt->world().queueInput(e);
    }
  }
  Vec2 centreOf(const char* object) { return layoutOf(*rt->object(object)).rect.center(); }
  bool active(const char* object) { return rt->object(object)->activeInHierarchy(); }

  std::unique_ptr<Runtime> rt;
  // Set from the reference simulateAds() returns; the fixture does not own it.
  SimulatedAdNetwork* ads = nullptr;
};

TEST_F(InterstitialOverTheGame, KeysAndClicksDoNothingUntilAKeyClosesItAfterTheCountdown) {
  // Without the ad the same input reaches the game: the start button starts the run.
  ASSERT_TRUE(active("StartButton"));
  // Measured before the ad is up, and reused for the click that must fail and the one that must
  // work.
  const Vec2 start = centreOf("StartButton");
  show();
  struct Case {
    const char* what;
    std::function<void()> input;
  } during[] = {
      {"escape", [&] { rt->key(Key::Back); }},
      {"space", [&] { rt->key(Key::Space); }},
      {"enter", [&] { rt->key(Key::Enter); }},
      {"a click on the start button", [&] { click(start); }},
      {"the window's Space press of the default button",
       [&] { rt->world().system<UiSystem>()->pressDefaultButton(); }},
  };
  // All five inputs meet the same ad, one frame each: at 1/60 s a frame that is under 0.1 s of the
  // 1 s countdown.
  for (const Case& c : during) {
    SCOPED_TRACE(c.what);
    c.input();
    rt->frame();
    EXPECT_TRUE(ads->showing()) << "the countdown is not over";
    EXPECT_TRUE(active("HomeScreen")) << "the run started behind the ad";
    EXPECT_FALSE(active("ExitDialog")) << "the back key reached the home screen";
  }

  rt->seconds(1.0);
  ASSERT_TRUE(ads->showing()) << "the simulated ad waits for its close control";
  ASSERT_EQ(ads->showing()->remaining, 0);
  rt->key(Key::Back);
  rt->frame();
  EXPECT_FALSE(ads->showing()) << "escape after the countdown closes the ad";
  EXPECT_FALSE(active("ExitDialog")) << "the escape that closed the ad went on to the game";

  // The game hears its keys and clicks again.
  rt->key(Key::Back);
  // The same key now opens the dialog, which proves the earlier check did not pass merely because
  // the key does nothing here.
  rt->frame();
  EXPECT_TRUE(active("ExitDialog"));
  rt->object("ExitDialog")->setActive(false);
  click(start);
  rt->frame();
  EXPECT_FALSE(active("HomeScreen"));
}

TEST_F(InterstitialOverTheGame, EachClosingKeyAndTheCloseControlEndTheAd) {
  struct Case {
    const char* what;
    bool afterCountdown;
    std::function<void()> input;
  } cases[] = {
      {"escape", true, [&] { rt->key(Key::Back); }},
      {"space", true, [&] { rt->key(Key::Space); }},
      {"enter", true, [&] { rt->key(Key::Enter); }},
      {"the close control, before the countdown ends", false,
       [&] { click(centreOf(overlay::kAdClose)); }},
  };
  // Each pass loads and shows a new ad in the same runtime, so a case also depends on the one
  // before having closed its ad.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show();
    if (c.afterCountdown) rt->seconds(1.0);
    c.input();
    rt->frame();
    EXPECT_FALSE(ads->showing());
    EXPECT_TRUE(active("HomeScreen"));
    EXPECT_FALSE(active("ExitDialog"));
  }
}

}  // namespace
}  // namespace ft::test
