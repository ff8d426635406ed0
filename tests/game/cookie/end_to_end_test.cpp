// The shipped cookie scene end to end: from the loading screen the autoplayer wins, the
// level advances and the next visit opens the next game; a wrong tap or a time-out
// plays the execution and the fail dialog names the reason; the scene's cookies keep
// the data contract the behaviours rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "cookie/autoplay_cookie.h"
#include "cookie/count_child_object.h"
#include "cookie_fixture.h"
#include "shell/loading_fill.h"
#include "ui/ui_system.h"
#include "view/mesh_renderer.h"

namespace ft::test {

namespace {

int cookieEntry(CookieRun& run) {
  const std::vector<std::string> list = run.rt.get<Loading_Fill>("Loading")->All_Scene_name;
  auto it = std::find(list.begin(), list.end(), "Cookie");
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* shownShape(Cookie_Game_Manager& gm) {
  GameObject* c = gm.selectedCookie();
  if (!c) return nullptr;
  for (Cookie_Break* p : c->getComponentsInChildren<Cookie_Break>())
    if (p->gameObject().compareTag("Cookie")) return &p->gameObject();
  return nullptr;
}

}  // namespace

TEST(CookieEndToEnd, AutoplayWinsFromTheLoadingSceneAndTheNextVisitOpensTheNextGame) {
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    CookieRun run(seed);
    std::vector<std::string> outcomes;
    installCookieAutoplay(run.rt.world(),
                          {.print = [&](const std::string& l) { outcomes.push_back(l); }});
    run.rt.open("Loading");
    const int entry = cookieEntry(run);
    ASSERT_GE(entry, 0) << "Cookie is not in the loading scene's list";
    const std::vector<std::string> list = run.rt.get<Loading_Fill>("Loading")->All_Scene_name;
    run.rt.world().prefs().setInt(keys::LOAD_SCENE_NUMBER, entry);
    run.rt.world().prefs().setInt(keys::COOK_LEVEL_NUMBER, 4);
    ASSERT_TRUE(run.rt.untilScene("Cookie", 5));
    ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 40));
    EXPECT_NE(outcomes[0].find("Cookie level 5 won"), std::string::npos) << outcomes[0];
    ASSERT_TRUE(run.rt.untilScene("Loading", 10));
    EXPECT_EQ(run.rt.world().prefs().getInt(keys::COOK_LEVEL_NUMBER), 5);
    EXPECT_EQ(run.rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), entry + 1);
    ASSERT_TRUE(run.until([&] { return run.rt.world().sceneName() != "Loading"; }, 5));
    EXPECT_EQ(run.rt.world().sceneName(), list[static_cast<size_t>(entry + 1) % list.size()]);
  }
}

TEST(CookieEndToEnd, AWrongTapOrATimeOutPlaysTheExecutionAndTheFailDialog) {
  struct Case {
    bool timeOut;
    const char* reason;
  };
  for (const Case& c : {Case{false, "The shape broke."}, Case{true, "The time ran out."}}) {
    SCOPED_TRACE(c.reason);
    CookieRun run;
    Cookie_Game_Manager& gm = run.open();
    EXPECT_TRUE(run.active("HomeScreen"));
    for (const Ref<GameObject>& k : gm.All_Cookie_Obj) EXPECT_FALSE(k->activeInHierarchy());
    run.start();
    ASSERT_NE(gm.selectedCookie(), nullptr);
    if (c.timeOut) {
      ASSERT_TRUE(run.until([&] { return gm.IS_Kill_Player; }, 40));
    } else {
      run.rt.seconds(0.5);
      GameObject* shape = shownShape(gm);
      ASSERT_NE(shape, nullptr);
      run.tap(*shape);
      ASSERT_TRUE(gm.IS_Kill_Player) << "the pointer did not reach the shape";
      EXPECT_TRUE(run.rt.logged("Game Over..."));
    }
    const double t0 = run.now();
    ASSERT_TRUE(run.until([&] { return run.active("FailDialog"); }, 5));
    EXPECT_NEAR(run.now() - t0, 4.0, 0.02);
    EXPECT_FALSE(gm.selectedCookie()->activeInHierarchy());
    // The player's figure lies on its back: the fall clip has played through.
    Transform* hips = run.obj("Model").transform().find("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_NEAR(hips->localEulerAngles().x, 270, 2);
    EXPECT_EQ(run.rt.get<Text>("FailDialogBody")->text, c.reason);
    // The camera has come most of the way to the fail view.
    const Vec3 view = run.obj("FailView").transform().position();
    EXPECT_LT((run.obj("Main Camera").transform().position() - view).length(), 0.2f * 31);
    // Retry reloads the same game at the same level.
    run.rt.press("RetryButton");
    ASSERT_TRUE(run.rt.untilScene("Loading", 1));
    EXPECT_EQ(run.rt.world().prefs().getInt(keys::COOK_LEVEL_NUMBER), 0);
  }
}

// What the behaviours expect of the scene: hidden cookies, each with one counted object
// whose direct children are exactly the breakable pieces, and one shape outside it.
TEST(CookieScene, EveryCookieCanBeWonWithoutTouchingItsShape) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.open();
  ASSERT_GE(gm.All_Cookie_Obj.size(), 4u);
  ASSERT_GE(gm.LevelTime.size(), 8u);
  for (size_t i = 1; i < gm.LevelTime.size(); ++i) EXPECT_LE(gm.LevelTime[i], gm.LevelTime[i - 1]);
  for (const Ref<GameObject>& cookie : gm.All_Cookie_Obj) {
    SCOPED_TRACE(cookie->name());
    EXPECT_FALSE(cookie->activeSelf());
    const auto counters = cookie->getComponentsInChildren<Count_Child_Object>(true);
    ASSERT_EQ(counters.size(), 1u);
    Transform& pieces = counters[0]->transform();
    EXPECT_GE(pieces.childCount(), 10u);
    EXPECT_LE(pieces.childCount(), 30u);
    for (Transform* p : pieces.children()) {
      EXPECT_NE(p->gameObject().getComponent<Cookie_Break>(), nullptr) << p->gameObject().name();
      EXPECT_NE(p->gameObject().getComponent<MeshCollider>(), nullptr) << p->gameObject().name();
      EXPECT_FALSE(p->gameObject().compareTag("Cookie"));
    }
    int shapes = 0;
    for (Cookie_Break* b : cookie->getComponentsInChildren<Cookie_Break>(true))
      if (b->gameObject().compareTag("Cookie")) {
        ++shapes;
        EXPECT_NE(b->transform().parent(), &pieces);
        EXPECT_NE(b->gameObject().getComponent<MeshCollider>(), nullptr);
      }
    EXPECT_EQ(shapes, 1);
  }
}

}  // namespace ft::test

namespace ft::test {

// A tapped piece drops through the rack and comes to rest on the tin below, in view.
TEST(CookieScene, BrokenPiecesLandOnTheTrayBelowTheRack) {
  CookieRun run(4);
  Cookie_Game_Manager& gm = run.open();
  run.start();
  GameObject* cookie = gm.selectedCookie();
  ASSERT_NE(cookie, nullptr);
  std::vector<Cookie_Break*> pieces;
  for (Cookie_Break* p : cookie->getComponentsInChildren<Cookie_Break>())
    if (!p->gameObject().compareTag("Cookie") && pieces.size() < 4) pieces.push_back(p);
  for (Cookie_Break* p : pieces) run.tap(p->gameObject());
  run.rt.seconds(3);
  const float rack = run.obj("Rack").transform().position().y;
  const float tray = run.obj("Tray").transform().position().y;
  for (Cookie_Break* p : pieces) {
    SCOPED_TRACE(p->gameObject().name());
    EXPECT_TRUE(p->touched());
    const Vec3 at = p->transform().position();
    EXPECT_LT(at.y, rack);
    EXPECT_GT(at.y, tray);
    EXPECT_NE(Camera::main()->worldToScreenPoint(at).z, 0);
  }
}

}  // namespace ft::test

namespace ft::test {

// A careless autoplayer loses every round, by tapping the shape or by letting the clock
// run out, and then retries the same level.
TEST(CookieEndToEnd, AutoplayWithMistakesLosesBothWaysAndRetries) {
  int wrongTaps = 0, timeOuts = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    CookieRun run(seed);
    std::vector<std::string> outcomes;
    installCookieAutoplay(run.rt.world(),
                          {.print = [&](const std::string& l) { outcomes.push_back(l); },
                           .mistakes = 1,
                           .seed = seed});
    Cookie_Game_Manager& gm = run.open();
    ASSERT_TRUE(run.until([&] { return !outcomes.empty(); }, 40));
    EXPECT_NE(outcomes[0].find("Cookie level 1 lost"), std::string::npos) << outcomes[0];
    if (gm.timeLeft() <= 0)
      ++timeOuts;
    else
      ++wrongTaps;
    EXPECT_EQ(run.rt.logged("Game Over..."), gm.timeLeft() > 0);
    ASSERT_TRUE(run.rt.untilScene("Loading", 10));
    EXPECT_EQ(run.rt.world().prefs().getInt(keys::COOK_LEVEL_NUMBER), 0);
  }
  EXPECT_GT(wrongTaps, 0);
  EXPECT_GT(timeOuts, 0);
}

}  // namespace ft::test

namespace ft::test {

namespace {

// The screen rect of the first drawn widget whose object's name starts with `prefix`.
std::optional<ScreenRect> drawnRect(World& w, std::string_view prefix) {
  for (const UiCanvasDraw& c : w.system<UiSystem>()->drawList())
    for (const UiDrawItem& i : c.items)
      if (i.source && i.source->gameObject().name().rfind(prefix, 0) == 0) return i.rect;
  return std::nullopt;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// The banner along the bottom edge, shown in every round, leaves every piece of every
// cookie in reach, and the hint and the clock in view. The banner is stood in for by a
// strip laid out as the platform lays out its banner (platform/overlay.h): 728x64
// reference pixels at the bottom centre.
TEST(CookieScene, TheBannerCoversNoPieceAndNoLabel) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.open();
  World& w = run.rt.world();
  GameObject& strip = w.createObject("BannerStrip");
  strip.addComponent<Canvas>()->sortOrder = 100;
  GameObject& bar = w.createObject("BannerStripBar", &strip.transform());
  auto* place = bar.addComponent<UIRect>();
  place->anchorMin = place->anchorMax = place->pivot = {0.5f, 1};
  place->size = {728, 64};
  bar.addComponent<Image>();
  run.start();
  run.rt.seconds(1.5);  // the camera has closed in
  const auto banner = drawnRect(w, "BannerStripBar");
  ASSERT_TRUE(banner);
  for (const char* label : {"Hint", "ClockBack"}) {
    const auto r = drawnRect(run.rt.world(), label);
    ASSERT_TRUE(r) << label;
    EXPECT_FALSE(overlap(*r, *banner)) << label;
  }
  const auto hint = drawnRect(run.rt.world(), "Hint");
  const Vec2 screen = run.rt.world().screenSize();
  for (const Ref<GameObject>& cookie : gm.All_Cookie_Obj) {
    for (const Ref<GameObject>& c : gm.All_Cookie_Obj) c->SetActive(c == cookie);
    run.rt.frame();
    SCOPED_TRACE(cookie->name());
    for (Cookie_Break* p : cookie->getComponentsInChildren<Cookie_Break>()) {
      for (Vec3 corner : p->gameObject().getComponent<MeshCollider>()->points()) {
        const Vec3 s = Camera::main()->worldToScreenPoint(p->transform().transformPoint(corner));
        EXPECT_GT(s.z, 0);
        EXPECT_TRUE(s.x >= 0 && s.x < screen.x && s.y >= 0 && s.y < screen.y)
            << p->gameObject().name();
        EXPECT_LT(s.y, banner->y) << p->gameObject().name();
        EXPECT_GT(s.y, hint->y + hint->h) << p->gameObject().name();
      }
    }
  }
}

}  // namespace ft::test

namespace ft::test {

// A broken piece darkens as it drops, so the pieces on the tin read apart from those
// still in the cookie; the untouched ones keep the cookie's colour.
TEST(CookieScene, BrokenPiecesDarkenAndTheRestKeepTheirColour) {
  CookieRun run;
  Cookie_Game_Manager& gm = run.open();
  run.start();
  run.rt.seconds(1);
  std::vector<Cookie_Break*> pieces;
  for (Cookie_Break* p : gm.selectedCookie()->getComponentsInChildren<Cookie_Break>())
    if (!p->gameObject().compareTag("Cookie")) pieces.push_back(p);
  ASSERT_GE(pieces.size(), 3u);
  run.tap(pieces[0]->gameObject());
  run.rt.frames(2);
  run.tap(pieces[2]->gameObject());
  run.rt.frames(2);
  auto look = [](Cookie_Break* p) {
    return p->gameObject().getComponent<MeshRenderer>()->material(0);
  };
  EXPECT_EQ(look(pieces[0]), "CookieCrumb");
  EXPECT_EQ(look(pieces[2]), "CookieCrumb");
  EXPECT_EQ(look(pieces[1]), "Cookie");
  for (size_t i = 3; i < pieces.size(); ++i) EXPECT_EQ(look(pieces[i]), "Cookie");
}

}  // namespace ft::test
