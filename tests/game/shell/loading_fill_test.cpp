// The loading screen: 98 fill steps, the stored scene index with its repair, the bar,
// the time scale it restores, and the sound switches it applies.
#include <gtest/gtest.h>

#include <optional>

#include "audio/audio_source.h"
#include "harness/runtime.h"
#include "register.h"
#include "shell/loading_fill.h"
#include "shell/progress_keys.h"
#include "shell/sound_manager.h"
#include "ui/graphics.h"

namespace ft::test {
namespace {

RuntimeOptions shellOptions() {
  RuntimeOptions o;
  o.assets = FT_TEST_DATA;
  o.registerTypes = [](TypeRegistry& r) {
    registerGameTypes(r);
    registerLoadingFill(r);
  };
  return o;
}

// The first frame starts the fill; each of the next 98 frames is one step, and the last
// one requests the scene.
constexpr int kFramesToLeave = 1 + 98;

TEST(LoadingFill, OpensTheStoredSceneAfter98StepsAndRepairsABadIndex) {
  struct Case {
    std::optional<int> stored;
    const char* opens;
    std::optional<int> storedAfter;  // nullopt: still absent
  } cases[] = {
      {std::nullopt, "A", std::nullopt},  // fresh install: nothing is written
      {0, "A", 0},
      {3, "D", 3},
      {4, "A", 0},   // past the last scene: the turn order starts over
      {7, "A", 0},   // the list was shortened
      {-2, "A", 0},  // a damaged store
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    Runtime rt(shellOptions());
    if (c.stored) rt.world().prefs().setInt(keys::LOAD_SCENE_NUMBER, *c.stored);
    rt.open("Loading");
    rt.frames(kFramesToLeave - 1);
    EXPECT_EQ(rt.world().sceneName(), "Loading");
    EXPECT_FLOAT_EQ(rt.get<Loading_Fill>("Loading")->fillValue(), 97);
    rt.frame();
    EXPECT_EQ(rt.world().sceneName(), c.opens);
    if (c.storedAfter) {
      EXPECT_EQ(rt.world().prefs().getInt(keys::LOAD_SCENE_NUMBER), *c.storedAfter);
    } else {
      EXPECT_FALSE(rt.world().prefs().hasKey(keys::LOAD_SCENE_NUMBER));
    }
  }
}

TEST(LoadingFill, BarShowsTheProgressInPercent) {
  Runtime rt(shellOptions());
  rt.open("Loading");
  Image* bar = rt.get<Image>("FillBar");
  rt.frame();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  rt.frames(49);
  // The bar is drawn from the progress before this frame's step.
  EXPECT_FLOAT_EQ(rt.get<Loading_Fill>("Loading")->fillValue(), 49);
  EXPECT_NEAR(bar->fillAmount(), 0.48f, 1e-6f);
}

TEST(LoadingFill, LoadsWithoutABar) {
  Runtime rt(shellOptions());
  rt.open("LoadingBare");
  rt.frames(kFramesToLeave);
  EXPECT_EQ(rt.world().sceneName(), "B");
}

// One step per 0.01 s but never more than one per frame: slow frames do not hurry it.
TEST(LoadingFill, StepsAreAtLeastOneFrameLongAtAnyFrameRate) {
  RuntimeOptions o = shellOptions();
  o.frameSeconds = 0.1f;
  Runtime rt(o);
  rt.open("Loading");
  rt.frames(kFramesToLeave - 1);
  EXPECT_EQ(rt.world().sceneName(), "Loading");
  rt.frame();
  EXPECT_EQ(rt.world().sceneName(), "A");
}

TEST(LoadingFill, EndsThePauseOfTheSceneBefore) {
  Runtime rt(shellOptions());
  rt.open("Paused");
  rt.world().setTimeScale(0);
  rt.world().loadScene("Loading");
  rt.frame();
  ASSERT_EQ(rt.world().sceneName(), "Loading");
  rt.frames(kFramesToLeave);
  EXPECT_EQ(rt.world().sceneName(), "A");
  EXPECT_EQ(rt.world().time().timeScale, 1);
}

TEST(LoadingFill, EmptyListOpensNothingAndSaysSo) {
  Runtime rt(shellOptions());
  rt.open("LoadingEmpty");
  rt.frames(200);
  EXPECT_EQ(rt.world().sceneName(), "LoadingEmpty");
  EXPECT_TRUE(rt.logged("Loading_Fill: All_Scene_name is empty, no scene to open"));
}

TEST(LoadingFill, MusicCheckAppliesTheEffectsSwitchToTheListener) {
  struct Case {
    int soundOnOff;
    float volume;
  } cases[] = {{0, 1}, {1, 0}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundOnOff);
    Runtime rt(shellOptions());
    rt.world().prefs().setInt(keys::SoundOnOff, c.soundOnOff);
    rt.open("Loading");
    AudioListener::setVolume(0.5f);
    rt.frames(2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f) << "the check waits 0.05 s";
    rt.frames(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
  }
}

// With a live sound manager the check also follows the music switch and silences the
// crowd's record sound.
TEST(LoadingFill, MusicCheckDrivesTheSoundManager) {
  for (int musicOnOff : {0, 1}) {
    SCOPED_TRACE(musicOnOff);
    Runtime rt(shellOptions());
    rt.world().prefs().setInt(keys::MusicOnOff, musicOnOff);
    rt.open("Loading");
    GameObject& o = rt.world().createObject("Sounds");
    auto* music = o.addComponent<AudioSource>();
    auto* crowd = o.addComponent<AudioSource>();
    music->clip = crowd->clip = "tone";
    music->loop = crowd->loop = true;
    music->play();
    crowd->play();
    auto* sm = o.addComponent<Sound_Manager>();
    sm->Playarea_BG = music;
    sm->Crowd_New_Record = crowd;
    ASSERT_EQ(Sound_Manager::instance.get(), sm);
    rt.frames(5);
    EXPECT_FALSE(crowd->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, musicOnOff == 0 ? Sound_Manager::kMusicVolume : 0.0f);
  }
}

}  // namespace
}  // namespace ft::test
