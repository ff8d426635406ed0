// What the renderer puts on screen: the smoke scene's box and floor, UI text, fill
// amounts, the overlays of the simulated ad network and the notice toast.
#include <cmath>

#include "gl_fixture.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/simulated_ad_network.h"
#include "ui/ui.h"
#include "view/view.h"

namespace ft::test {
namespace {

bool reddish(Pixel p) {
  return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b;
}
bool greyish(Pixel p) {
  return p.r > 60 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 25;
}
bool same(Pixel a, Pixel b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(Picture, SmokeSceneShowsTheRedBoxOnTheGreyFloorAndItsLabel) {
  rt->open("Smoke");
  frame();
  EXPECT_TRUE(reddish(at(w() / 2, h() / 2)))
      << "centre " << at(w() / 2, h() / 2).r << "," << at(w() / 2, h() / 2).g << ","
      << at(w() / 2, h() / 2).b;
  Pixel floor = at(w() / 2, h() - 20);
  EXPECT_TRUE(greyish(floor)) << floor.r << "," << floor.g << "," << floor.b;
  // The label "Hello" at the top left: white glyph pixels over the blue sky.
  Pixel sky = at(w() - 20, 20);
  int lit = 0;
  for (int y = 20; y < 100; ++y)
    for (int x = 20; x < 200; ++x)
      if (at(x, y).r > 200 && at(x, y).g > 200 && !same(at(x, y), sky, 40)) ++lit;
  EXPECT_GT(lit, 300) << "no text where the label stands";
  int litElsewhere = 0;
  for (int y = 20; y < 100; ++y)
    for (int x = 600; x < 780; ++x)
      if (at(x, y).r > 200 && at(x, y).g > 200) ++litElsewhere;
  EXPECT_EQ(litElsewhere, 0) << "text drawn where no label is";
}

TEST_F(Picture, HiddenRendererAndInactiveObjectAreNotDrawn) {
  rt->open("Smoke");
  rt->object("RedBox")->getComponent<MeshRenderer>()->visible = false;
  frame();
  EXPECT_FALSE(reddish(at(w() / 2, h() / 2)));
  rt->object("RedBox")->getComponent<MeshRenderer>()->visible = true;
  rt->object("RedBox")->setActive(false);
  frame();
  EXPECT_FALSE(reddish(at(w() / 2, h() / 2)));
}

TEST_F(Picture, ASpriteDrawnSmallKeepsItsColours) {
  // A 128-texel sprite drawn 8 pixels across is read from its small mipmap levels: each
  // must be there and hold the average of the one above, channel by channel, so the
  // drawn square has the texture's mean colour (211, 223, 194). A level left out makes
  // the texture incomplete (it samples black); a level made from one channel is grey.
  World& wd = rt->world();
  GameObject& canvas = wd.createObject("HUD");
  canvas.addComponent<Canvas>();
  GameObject& img = wd.createObject("Swatch", &canvas.transform());
  img.addComponent<UIRect>()->size = {8, 8};
  img.addComponent<Image>()->sprite = "grass";
  frame();
  const float side = 8 * static_cast<float>(h()) / 720.0f;
  const int x0 = static_cast<int>(static_cast<float>(w()) / 2 - side / 2) + 1;
  const int y0 = static_cast<int>(static_cast<float>(h()) / 2 - side / 2) + 1;
  const int n = static_cast<int>(side) - 2;
  ASSERT_GT(n, 2);
  Pixel sum{0, 0, 0};
  for (int y = y0; y < y0 + n; ++y)
    for (int x = x0; x < x0 + n; ++x) {
      Pixel p = at(x, y);
      sum.r += p.r, sum.g += p.g, sum.b += p.b;
    }
  EXPECT_NEAR(sum.r / (n * n), 211, 8);
  EXPECT_NEAR(sum.g / (n * n), 223, 8);
  EXPECT_NEAR(sum.b / (n * n), 194, 8);
}

// A canvas with one image of a given fill over a black camera-less screen.
class Fill : public Picture {
 protected:
  void build(FillMethod m, float amount) {
    World& wd = rt->world();
    GameObject& canvas = wd.createObject("HUD");
    canvas.addComponent<Canvas>();
    GameObject& img = wd.createObject("Bar", &canvas.transform());
    auto* r = img.addComponent<UIRect>();
    r->size = {400, 400};
    auto* i = img.addComponent<Image>();
    i->color = Color::green();
    i->fillMethod = m;
    i->setFillAmount(amount);
  }
  // Whether the point at (fx, fy) of the image's rect (0..1, y down) is green.
  bool lit(float fx, float fy) {
    float s = static_cast<float>(h()) / 720.0f, side = 400 * s;
    int x = static_cast<int>(static_cast<float>(w()) / 2 - side / 2 + fx * side);
    int y = static_cast<int>(static_cast<float>(h()) / 2 - side / 2 + fy * side);
    Pixel p = at(x, y);
    return p.g > 200 && p.r < 60;
  }
};

TEST_F(Fill, AmountsClipTheImageFromTheirStartingEdge) {
  struct Case {
    FillMethod method;
    float amount;
    float inX, inY;    // a point that must be drawn
    float outX, outY;  // a point that must not
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f},
      {FillMethod::Vertical, 0.3f, 0.5f, 0.9f, 0.5f, 0.5f},
      {FillMethod::Radial, 0.25f, 0.7f, 0.3f, 0.3f, 0.7f},  // clockwise from 12: top right only
      {FillMethod::Radial, 0.75f, 0.3f, 0.7f, 0.3f, 0.3f},  // all but the top left quarter
  };
  for (const Case& c : cases) {
    SetUp();
    build(c.method, c.amount);
    frame();
    EXPECT_TRUE(lit(c.inX, c.inY)) << fillMethodName(c.method) << " " << c.amount;
    EXPECT_FALSE(lit(c.outX, c.outY)) << fillMethodName(c.method) << " " << c.amount;
    TearDown();
  }
}

TEST_F(Fill, EmptyFillDrawsNothingAndFullFillTheWholeRect) {
  build(FillMethod::Horizontal, 0);
  frame();
  EXPECT_FALSE(lit(0.02f, 0.5f));
  rt->object("Bar")->getComponent<Image>()->setFillAmount(1);
  frame();
  EXPECT_TRUE(lit(0.02f, 0.02f));
  EXPECT_TRUE(lit(0.98f, 0.98f));
}

TEST_F(Picture, NoticeToastAndFullScreenAdCoverTheScene) {
  rt->open("Smoke");
  Platform* p = rt->world().system<Platform>();
  ASSERT_NE(p, nullptr);
  p->notices().post(Platform::kShareNotice);
  frame(15);  // past its fade-in
  GameObject* toast = rt->object(overlay::kNotice);
  ASSERT_NE(toast, nullptr);
  ScreenRect pill = layoutOf(*toast).rect;
  EXPECT_GT(pill.w, 300) << "the toast hugs its text as the font measures it";
  Pixel mid = at(w() / 2, static_cast<int>(pill.y + 4));  // inside the pill, above its text
  EXPECT_LT(mid.r + mid.g + mid.b, 200) << "no dark toast at the bottom";

  // A simulated network that fills at once, shown over the scene.
  SimulatedAdConfig cfg;
  cfg.initLatency = 0;
  cfg.loadLatency = 0;
  cfg.fillRate = 1;
  cfg.failureRate = 0;
  auto& ads = p->simulateAds(cfg);
  ads.initialize();
  rt->frames(2);
  ads.loadRewarded("unit");
  rt->frames(2);
  ASSERT_TRUE(ads.isRewardedReady("unit"));
  ads.showRewarded("unit");
  frame();
  EXPECT_FALSE(reddish(at(w() / 2, h() / 2))) << "the box shows through the full-screen ad";
  auto click = [&](Vec2 pos) {
    for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
      InputEvent e;
      e.kind = kind;
      e.pos = pos;
      rt->world().queueInput(e);
    }
    frame();
  };
  click(layoutOf(*rt->object(overlay::kAdPanel)).rect.center());  // a click on the ad
  EXPECT_TRUE(ads.showing());
  click(layoutOf(*rt->object(overlay::kAdClose)).rect.center());
  EXPECT_FALSE(ads.showing());
  EXPECT_TRUE(reddish(at(w() / 2, h() / 2)));
}

TEST_F(Picture, UnknownMaterialDrawsMagentaAndLogsOnce) {
  rt->open("Smoke");
  rt->object("RedBox")->getComponent<MeshRenderer>()->setMaterial(0, "NoSuchMaterial");
  frame();
  frame();
  Pixel c = at(w() / 2, h() / 2);
  EXPECT_TRUE(c.r > 120 && c.b > 120 && c.g < 80) << c.r << "," << c.g << "," << c.b;
  EXPECT_EQ(rt->countLogged("render: unknown material 'NoSuchMaterial' (drawn magenta)"), 1u);
}

}  // namespace
}  // namespace ft::test
