// Where the shipped red-light scene puts things on screen, with the simulated network's
// bottom banner showing as it does in every round: the labels, the song bar and the stick
// stay clear of the banner and of each other on the usual screen shapes, and the follow
// camera keeps the runner above the light label with the doll and the finish arch in view,
// also once it has pulled back over a shot runner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/world.h"
#include "harness/runtime.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "redlight/player_movement.h"
#include "register.h"
#include "ui/ui.h"
#include "view/camera.h"

namespace ft::test {
namespace {

constexpr const char* kBanner = "test-banner";

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const ScreenRect& r, Vec2 screen) {
  return r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x && r.y + r.h <= screen.y;
}

// The label and the bar under it, as one block.
ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

class RedLightOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeOptions o;
    o.assets = FT_SOURCE_ASSETS;
    o.registerTypes = registerGameTypes;
    rt = std::make_unique<Runtime>(o);
    rt->open("RedLight");
    rt->frames(2);
    SimulatedAdConfig cfg;
    cfg.initLatency = cfg.loadLatency = 0;
    cfg.fillRate = 1;
    cfg.failureRate = 0;
    Platform& p = *rt->world().system<Platform>();
    ads = &p.simulateAds(cfg);
    ads->initialize();
    rt->frames(1);
    ads->createBanner(kBanner, BannerPosition::BottomCenter);
    ads->showBanner(kBanner);
    rt->frames(2);
  }
  ScreenRect rectOf(const std::string& name) {
    GameObject* o = rt->object(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? layoutOf(*o).rect : ScreenRect{};
  }
  Vec3 screenPoint(Vec3 world) { return rt->get<Camera>("Main Camera")->worldToScreenPoint(world); }
  Vec3 positionOf(const std::string& name) { return rt->object(name)->transform().position(); }
  Vec3 dollHead() { return rt->object("Doll")->transform().find("Head")->position(); }

  std::unique_ptr<Runtime> rt;
  SimulatedAdNetwork* ads = nullptr;
};

const Vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1280, 800}, {1024, 768}};

TEST_F(RedLightOnScreen, HomeScreenControlsStayClearOfTheBanner) {
  ASSERT_TRUE(rt->object("HomeScreen")->activeInHierarchy());
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    rt->world().setScreenSize(screen);
    const ScreenRect banner = rectOf(std::string(overlay::kBannerPrefix) + kBanner);
    for (const char* control : {"StartButton", "Settings_Control"}) {
      EXPECT_TRUE(inside(rectOf(control), screen)) << control << " leaves the screen";
      EXPECT_FALSE(overlap(rectOf(control), banner)) << control << " under the banner";
    }
  }
}

TEST_F(RedLightOnScreen, LabelsBarAndStickStayClearOfTheBannerAndOfEachOther) {
  rt->press("StartButton");
  rt->frames(2);
  ASSERT_TRUE(rt->object("Tutorial")->activeInHierarchy());
  ASSERT_TRUE(rt->object("Joystick")->activeInHierarchy());
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    rt->world().setScreenSize(screen);
    const ScreenRect banner = rectOf(std::string(overlay::kBannerPrefix) + kBanner);
    ASSERT_GT(banner.w, 0);
    ASSERT_GT(banner.y + banner.h, screen.y - 1) << "the banner is not at the bottom";
    struct Block {
      const char* what;
      ScreenRect rect;
    };
    const std::vector<Block> blocks = {
        {"level", rectOf("LevelText")},
        {"clock", rectOf("ClockBack")},
        {"players left", rectOf("PlayersBack")},
        {"green label and song bar", unite(rectOf("GreenLightUI"), rectOf("SongBar"))},
        {"stick", rectOf("Joystick")},
        {"hint", rectOf("Tutorial")},
        {"banner", banner},
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_TRUE(inside(blocks[i].rect, screen)) << blocks[i].what << " leaves the screen";
      for (size_t j = i + 1; j < blocks.size(); ++j)
        EXPECT_FALSE(overlap(blocks[i].rect, blocks[j].rect))
            << blocks[i].what << " overlaps " << blocks[j].what;
    }
    // The red label takes the green one's place.
    EXPECT_FALSE(overlap(rectOf("RedLightUI"), banner)) << "red label under the banner";
  }
}

TEST_F(RedLightOnScreen, TheCameraShowsTheRunnerClearOfTheLabelsAndTheDollAndArchBeyond) {
  ASSERT_NE(rt->get<Camera>("Main Camera"), nullptr);
  ASSERT_NE(rt->object("Doll"), nullptr);
  ASSERT_NE(rt->object("Doll")->transform().find("Head"), nullptr);
  ASSERT_NE(rt->object("ArchText"), nullptr);
  const Vec2 screen = rt->world().screenSize();
  const ScreenRect banner = rectOf(std::string(overlay::kBannerPrefix) + kBanner);
  const ScreenRect lightLabel = unite(rectOf("GreenLightUI"), rectOf("SongBar"));
  const ScreenRect topBoxes[] = {rectOf("LevelText"), rectOf("ClockBack"), rectOf("PlayersBack")};
  struct Moment {
    const char* what;
    std::function<void()> reach;  // from the moment before
    bool labelUnderRunner;        // the light label sits in its place (not stepped aside)
  } moments[] = {
      {"standing at the start",
       [&] {
         rt->press("StartButton");
         rt->frames(2);
       },
       true},
      // Shot on the first red light; the camera has eased to its pose over the body.
      {"shot and fallen",
       [&] {
         rt->hold({0, 1});
         ASSERT_TRUE(rt->until([&] { return rt->get<PlayerMovement>("Player")->isDying; }, 10));
         rt->seconds(4.0);
       },
       false},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    m.reach();
    const Vec3 feet = screenPoint(positionOf("Player"));
    const Vec3 head = screenPoint(positionOf("Player") + Vec3{0, 1.85f, 0});
    const Vec3 doll = screenPoint(dollHead() + Vec3{0, 3.6f, 0});  // top of the hair
    const Vec3 arch = screenPoint(positionOf("ArchText"));
    for (Vec3 p : {feet, head, doll, arch}) {
      EXPECT_GT(p.z, 0) << "behind the camera";
      EXPECT_TRUE(p.x >= 0 && p.x < screen.x && p.y >= 0 && p.y < screen.y)
          << "off screen at " << p.x << ", " << p.y;
      for (const ScreenRect& box : topBoxes)
        EXPECT_FALSE(box.contains({p.x, p.y})) << "under a top label at " << p.x << ", " << p.y;
    }
    EXPECT_LT(feet.y, banner.y) << "the runner's feet under the banner";
    if (m.labelUnderRunner) {
      EXPECT_LT(feet.y, lightLabel.y) << "the runner under the light label";
    }
  }
}

}  // namespace
}  // namespace ft::test
