// The corner buttons of the shipped scenes: every home screen and every level-complete
// dialog shows share, more games, sound and music where nothing covers them, and each
// press does its job.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/world.h"
#include "harness/runtime.h"
#include "platform/platform.h"
#include "register.h"
#include "shell/progress_keys.h"
#include "ui/ui_system.h"

namespace ft::test {
namespace {

Button* buttonNamed(GameObject& panel, const std::string& name) {
  for (Button* b : panel.getComponentsInChildren<Button>())
    if (b->gameObject().name() == name && b->gameObject().activeInHierarchy()) return b;
  return nullptr;
}

bool drawnRect(const UiSystem& ui, const GameObject& o, ScreenRect& out) {
  for (const UiCanvasDraw& c : ui.drawList())
    for (const UiDrawItem& item : c.items)
      if (item.kind == UiDrawItem::Kind::Image && item.source && &item.source->gameObject() == &o) {
        out = item.rect;
        return true;
      }
  return false;
}

struct Press {
  const char* button;
  std::function<bool(Runtime&)> done;  // the press's effect is there
  const char* effect;
};

TEST(CornerButtons, EveryHomeScreenAndCompleteDialogCarriesThemUncoveredAndWorking) {
  const Press presses[] = {
      {"Share_Button",
       [](Runtime&) { return Platform::current()->clipboard().text().rfind("Download ", 0) == 0; },
       "the download text shared"},
      {"MoreGames_Button",
       [](Runtime&) {
         const auto& urls = Platform::current()->openedUrls();
         return !urls.empty() && urls.back().find("/store/apps/developer") != std::string::npos;
       },
       "the developer page opened"},
      {"Sound_Toggle", [](Runtime& rt) { return rt.world().prefs().getInt(keys::SoundOnOff) == 1; },
       "sound switched off"},
      {"Music_Toggle", [](Runtime& rt) { return rt.world().prefs().getInt(keys::MusicOnOff) == 1; },
       "music switched off"},
  };
  const char* scenes[] = {"RedLight", "Glass", "Cookie", "TugWar"};  // the turn's order
  for (int index = 0; index < 4; ++index) {
    const char* scene = scenes[index];
    for (const char* panelName : {"HomeScreen", "CompleteDialog"}) {
      for (const Press& p : presses) {
        SCOPED_TRACE(std::string(scene) + " " + panelName + " " + p.button);
        RuntimeOptions o;
        o.assets = FT_SOURCE_ASSETS;
        o.registerTypes = registerGameTypes;
        // Through the loading scene, so the ad services live and the simulated network
        // shows its banner along the bottom edge, as in the game.
        o.ads = RuntimeOptions::Ads::Simulated;
        Runtime rt(o);
        rt.world().prefs().setInt(keys::LOAD_SCENE_NUMBER, index);
        rt.open("Loading");
        ASSERT_TRUE(rt.untilScene(scene, 10));
        rt.seconds(3);
        GameObject* panel = rt.object(panelName);
        ASSERT_NE(panel, nullptr);
        if (std::string(panelName) == "CompleteDialog") {
          rt.object("HomeScreen")->SetActive(false);
          panel->SetActive(true);
          rt.frame();
        }
        auto* ui = rt.world().system<UiSystem>();
        Button* b = buttonNamed(*panel, p.button);
        ASSERT_NE(b, nullptr) << "no such button";
        ScreenRect r;
        ASSERT_TRUE(drawnRect(*ui, b->gameObject(), r)) << "not drawn";
        // Its middle and each corner reach it: no other widget lies over any part.
        const Vec2 inset{2, 2};
        for (Vec2 at : {r.center(), Vec2{r.x, r.y} + inset, Vec2{r.x + r.w, r.y} + Vec2{-2, 2},
                        Vec2{r.x, r.y + r.h} + Vec2{2, -2}, Vec2{r.x + r.w, r.y + r.h} - inset}) {
          const UiHit hit = ui->hitTest(at);
          EXPECT_EQ(hit.handler, b) << "at " << at.x << ", " << at.y << " the press reaches "
                                    << (hit.object ? hit.object->name() : "nothing");
        }
        b->press();
        rt.frame();
        EXPECT_TRUE(p.done(rt)) << "expected " << p.effect;
      }
    }
  }
}

}  // namespace
}  // namespace ft::test
