// The game's real loading scene between fixture rounds: a fresh store opens the first
// listed round after 98 fill steps, and a won round's restart opens the next one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "round_fixture.h"
#include "ui/graphics.h"

namespace ft::test {
namespace {

namespace fs = std::filesystem;

// The fixture assets with the game's own Loading.json (and its prefabs) in place of the
// fixture one.
fs::path assetsWithRealLoadingScene() {
  const fs::path dir = fs::temp_directory_path() / ("ft_round_e2e_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(FT_TEST_DATA, dir, fs::copy_options::recursive);
  fs::copy_file(fs::path(FT_SOURCE_ASSETS) / "scenes" / "Loading.json",
                dir / "scenes" / "Loading.json", fs::copy_options::overwrite_existing);
  // ... and the prefab files it includes (the persistent services).
  fs::copy(fs::path(FT_SOURCE_ASSETS) / "prefabs", dir / "prefabs",
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  return dir;
}

TEST(EndToEnd, FreshStoreLoadingThenWinThenNextRound) {
  const fs::path assets = assetsWithRealLoadingScene();
  {
    RoundRun r(assets);
    // The game lists no mini-game scene yet; give its loading screen the fixture rounds
    // on every visit, before the screen starts.
    r.rt.world().onSceneLoaded([&r](const std::string& name) {
      if (name == "Loading")
        r.rt.get<Loading_Fill>("Loading")->All_Scene_name = {kCookie.scene, kTug.scene};
    });
    r.rt.open("Loading");
    ASSERT_NE(r.rt.get<Image>("FillBar"), nullptr);
    EXPECT_EQ(r.text("Title"), "Four Trials");

    r.rt.frame();  // scene start: the fill routine begins
    r.rt.frames(97);
    EXPECT_EQ(r.scene(), "Loading");
    EXPECT_FLOAT_EQ(r.rt.get<Loading_Fill>("Loading")->fillValue(), 97);
    EXPECT_NEAR(r.rt.get<Image>("FillBar")->fillAmount(), 0.96f, 1e-5f);
    r.rt.frame();  // the 98th step
    EXPECT_EQ(r.scene(), kCookie.scene);
    EXPECT_FALSE(r.hasPref(keys::LOAD_SCENE_NUMBER));

    r.rt.frame();
    EXPECT_EQ(r.text("LevelText"), "Level - 1");
    r.startRound();
    r.call(kCookie, "LVL_Complete");
    r.rt.seconds(1.1);
    ASSERT_TRUE(r.active("CompleteDialog"));
    r.call(kCookie, "Restart_BT");
    r.rt.frame();
    EXPECT_EQ(r.scene(), "Loading");
    EXPECT_EQ(r.rt.countLogged("Show INS"), 1u);
    ASSERT_TRUE(r.untilSceneIs(kTug.scene, 99));
    r.rt.frame();
    EXPECT_EQ(r.text("LevelText"), "Level - 2");
    EXPECT_EQ(r.pref(keys::COOK_LEVEL_NUMBER), 1);
    EXPECT_FALSE(r.hasPref(keys::TOW_LEVEL_NUMBER));
  }
  fs::remove_all(assets);
}

}  // namespace
}  // namespace ft::test
