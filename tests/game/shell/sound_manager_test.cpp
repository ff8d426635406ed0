// The persistent sound manager and the settings control, with the shipped prefabs: which
// operation plays what under the two stored switches, the music's start and mute, the
// random death and door clips, and the copies that come with a reloaded scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../support/text_scenes.h"
#include "ads/ads_manager.h"
#include "ads/mediation_ads_manager.h"
#include "audio/audio_source.h"
#include "core/world.h"
#include "harness/runtime.h"
#include "platform/fake_ad_network.h"
#include "platform/platform.h"
#include "shell/progress_keys.h"
#include "shell/rate_us_share.h"
#include "shell/sound_manager.h"
#include "shell/sound_settings_toggle.h"
#include "ui/graphics.h"

namespace ft {
namespace {

// The options take one registration function, so this one joins the three that the prefabs of both
// fixture scenes need.
void registerTypes(TypeRegistry& r) {
  registerSoundManager(r);
  registerAds(r);
  registerRateUsShare(r);  // the settings control's share and more-games buttons
}

// A function and not a constant, because one test builds further runtimes of its own from the same
// options.
RuntimeOptions options() {
  RuntimeOptions o;
  o.assets = FT_SOURCE_ASSETS;
  o.registerTypes = registerTypes;
  return o;
}

// The services as the loading scene holds them, and a home screen with the settings
// control and one sound of the round's own.
constexpr char kLoading[] = R"({"scene": "Loading", "include": ["persistent_services.json"],
  "objects": [
    {"id": "sound_manager", "prefab": "Sound_Manager", "name": "Sound_Manager"},
    {"id": "ads_manager", "prefab": "ADS_Manager", "name": "ADS_Manager"},
    {"id": "mediation_ads_manager", "prefab": "Mediation_ADS_Manager",
     "name": "Mediation_ADS_Manager"}]})";
// The clip loops so that Round_Sound, once a test has started it, is still sounding when its gain
// is read after a switch is pressed.
constexpr char kHome[] = R"({"scene": "Home", "include": ["settings_control.json"],
  "objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "settings", "prefab": "Settings_Control", "parent": "canvas"},
    {"id": "own", "name": "Round_Sound",
     "components": [{"type": "AudioSource", "clip": "tick", "loop": true}]}]})";

// Tests enter the first scene with open() and move on with load(). The accessors go through the
// manager's static instance, so "Loading" has to be open before sm(), music() or playing() is
// used.
class SoundTest : public ::testing::Test {
 protected:
  // No scene is opened here, which leaves a test free to store its switches before the manager
  // first reads them.
  SoundTest() : rt_(options()), scenes_(FT_SOURCE_ASSETS) {
    scenes_.add("Loading", kLoading);
    scenes_.add("Home", kHome);
    rt_.world().setSceneSource(&scenes_);
  }
  void open(const std::string& scene) {
    rt_.open(scene);
    rt_.frame();
  }
  // This takes the world's own scene change, as the game would, so the persistent objects are
  // carried over. The frames let the new scene settle before the test looks at it.
  void load(const std::string& scene) {
    rt_.world().loadScene(scene);
    rt_.frame();
    rt_.frame();
  }
  Sound_Manager& sm() { return *Sound_Manager::instance; }
  AudioSource& music() { return *sm().Playarea_BG; }
  void call(const std::string& op) { ASSERT_TRUE(rt_.call("Sound_Manager", "Sound_Manager", op)); }
  // Both switches are stored inverted: 0 means on and 1 means off.
  void setPref(const char* k, int v) { rt_.world().prefs().setInt(k, v); }
  // Every source of the sound manager that is playing, by object name.
  std::set<std::string> playing() {
    // The music is left out, so an expected set names effects alone and an empty set means that no
    // effect is sounding, whatever the music does.
    std::set<std::string> out;
    for (AudioSource* s : sm().gameObject().getComponentsInChildren<AudioSource>(true))
      if (s->isPlaying() && s != sm().Playarea_BG.get()) out.insert(s->gameObject().name());
    return out;
  }

  Runtime rt_;
  testing_support::TextScenes scenes_;
};

// Operation and object names do not follow one pattern (ScoreBoard_Sound plays Win_Dialog), so the
// pairs are spelled out.
struct EffectCase {
  const char* op;
  const char* source;  // object of the source it plays
};
const EffectCase kEffects[] = {
    {"BT_CLICK_Sound", "BT_Sound"},
    {"BT_BUY_CLICK_Sound", "BT_Buy_Sound"},
    {"ScoreBoard_Sound", "Win_Dialog"},
    {"Fail_Dialog_Sound", "Fail_dialog"},
    {"Coin_Collect_Button_Sound", "Coin_Collect_Button"},
    {"Crowd_New_Record_Sound", "Crowd_New_Record"},
    {"TargetSuccess_Sound", "TargetSuccess"},
    {"ArrowFire_Sound", "ArrowFire"},
    {"Glass_Break_Sound", "Glass_Break"},
    {"Character_Death_Sound", "Character_Death"},
    {"Door_Hit_Sound", "Door_Hit"},
};

TEST_F(SoundTest, EachEffectPlaysItsOwnSourceOnlyWhileTheSoundSwitchIsOn) {
  open("Loading");
  for (const EffectCase& c : kEffects) {
    // Sources still sounding from the previous case would show up in playing() and spoil both
    // comparisons.
    for (AudioSource* s : sm().gameObject().getComponentsInChildren<AudioSource>(true)) s->stop();
    setPref(keys::SoundOnOff, 1);
    call(c.op);
    EXPECT_EQ(playing(), std::set<std::string>{}) << c.op << " with the switch off";
    // Nothing has to be stopped again here, since the call with the switch off left the set empty.
    // The exact set then shows that the one expected source started and no other.
    setPref(keys::SoundOnOff, 0);
    call(c.op);
    EXPECT_EQ(playing(), std::set<std::string>{c.source}) << c.op;
  }
}

TEST_F(SoundTest, CoinOnFlyDoesNothingInAnyState) {
  open("Loading");
  // The two switches move together, so the call is tried with both on and with both off. Music
  // state is compared with what it was just before the call, as opening the scene has already
  // started it.
  for (int sw : {0, 1}) {
    setPref(keys::SoundOnOff, sw);
    setPref(keys::MusicOnOff, sw);
    const bool musicBefore = music().isPlaying();
    const float volBefore = music().volume;
    call("coin_Collect_On_Fly_Sound");
    EXPECT_EQ(playing(), std::set<std::string>{});
    EXPECT_EQ(music().isPlaying(), musicBefore);
    EXPECT_EQ(music().volume, volBefore);
  }
}

// Each switch value gets its own runtime, because the preference has to be stored before the first
// scene opens. Clip and loop flag must be right even when the music stays silent.
TEST_F(SoundTest, MusicStartsWithTheFirstSceneUnlessItsSwitchIsOff) {
  for (int sw : {0, 1}) {
    Runtime rt(options());
    testing_support::TextScenes scenes(FT_SOURCE_ASSETS);
    scenes.add("Loading", kLoading);
    rt.world().setSceneSource(&scenes);
    rt.world().prefs().setInt(keys::MusicOnOff, sw);
    rt.open("Loading");
    rt.frame();
    AudioSource& m = *Sound_Manager::instance->Playarea_BG;
    EXPECT_EQ(m.clip, "music_loop");
    EXPECT_TRUE(m.loop);
    // Gain is checked instead of isPlaying(), so music that never started and music that runs
    // muted both count as silent.
    EXPECT_EQ(m.effectiveGain() > 0, sw == 0) << "MusicOnOff " << sw;
  }
}

TEST_F(SoundTest, SoundSwitchOffStillLetsTheMusicStart) {
  setPref(keys::MusicOnOff, 1);  // keep the first scene from starting it
  open("Loading");
  setPref(keys::MusicOnOff, 0);
  setPref(keys::SoundOnOff, 1);
  // The music is silent up to here, so the checks below can only be met by this call.
  call("Game_PlaySound_Start");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume, Sound_Manager::kMusicVolume);
  // With this flag the listener's volume does not scale the music.
  EXPECT_TRUE(music().ignoreListenerVolume);
}

TEST_F(SoundTest, MusicSwitchOffKeepsStartFromDoingAnythingAndAudibleMusicGoesOn) {
  open("Loading");
  ASSERT_TRUE(music().isPlaying());
  rt_.seconds(1);
  const float t = music().time();
  setPref(keys::MusicOnOff, 1);
  call("Game_PlaySound_Start");
  rt_.frame();
  // A restart would have put the position back near 0, below the t taken after one second.
  EXPECT_GT(music().time(), t);
  EXPECT_FLOAT_EQ(music().volume, Sound_Manager::kMusicVolume);
}

TEST_F(SoundTest, StopMutesWithoutStoppingAndStartRestartsFromTheBeginning) {
  open("Loading");
  rt_.seconds(1);
  call("Game_PlaySound_Stop");
  EXPECT_EQ(music().volume, 0);
  rt_.seconds(1);
  EXPECT_TRUE(music().isPlaying());
  // One second before the mute and one after it bring the position to about 2. Had the stop paused
  // the clip, it would still be near 1.
  EXPECT_GT(music().time(), 1.5f);
  call("Game_PlaySound_Start");
  EXPECT_LT(music().time(), 0.05f);
  EXPECT_FLOAT_EQ(music().volume, Sound_Manager::kMusicVolume);
}

TEST_F(SoundTest, DeathAndDoorClipsAreDrawnFromTheirArrays) {
  open("Loading");
  // Every entry can come up, the last one too.
  std::set<std::string> seen;
  // With even draws over three clips, the chance that 200 calls miss a given one is (2/3)^200,
  // practically nil. Comparing the whole set also rules out a clip from outside the array.
  for (int i = 0; i < 200; ++i) {
    call("Character_Death_Sound");
    seen.insert(sm().Character_Death->clip);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"gunshot", "fall_down", "sad"}));

  // With a single entry the only valid index is 0, so a range that reaches one too far would show
  // here.
  sm().Door_Hit_Clip = {"tap"};
  for (int i = 0; i < 5; ++i) {
    call("Door_Hit_Sound");
    EXPECT_EQ(sm().Door_Hit->clip, "tap");
    EXPECT_TRUE(sm().Door_Hit->isPlaying());
  }
  sm().Door_Hit_Clip.clear();  // bad data: nothing plays, nothing breaks
  // The five calls above left this source playing, so it must be stopped for the last check to
  // mean anything.
  sm().Door_Hit->stop();
  call("Door_Hit_Sound");
  EXPECT_FALSE(sm().Door_Hit->isPlaying());
}

TEST_F(SoundTest, ReloadedServicesRemoveTheirCopiesAndTheFirstOnesKeepRunning) {
  open("Loading");
  Sound_Manager* first = &sm();
  ADS_Manager* firstAds = ADS_Manager::instance.get();
  Mediation_ADS_Manager* firstMed = Mediation_ADS_Manager::instance.get();
  // Two seconds of play put t well above 0, so a restart during the three loads would leave the
  // position below it.
  rt_.seconds(2);
  const float t = music().time();
  call("Crowd_New_Record_Sound");

  load("Home");
  // The first return comes from a scene without the services, the second from one that holds them,
  // so copies are met in both situations.
  load("Loading");
  load("Loading");

  EXPECT_EQ(Sound_Manager::instance.get(), first);
  EXPECT_EQ(ADS_Manager::instance.get(), firstAds);
  EXPECT_EQ(Mediation_ADS_Manager::instance.get(), firstMed);
  // The instance pointers alone would not reveal a copy that lingers, so every object in the world
  // is searched. Three managers in total means one of each type.
  size_t managers = 0, musics = 0;
  for (GameObject* o : rt_.world().objects()) {
    managers += o->getComponents<Sound_Manager>().size() + o->getComponents<ADS_Manager>().size() +
                o->getComponents<Mediation_ADS_Manager>().size();
    // The music is recognised by its clip, not through music(), so that a copy's source would be
    // counted as well.
    for (AudioSource* s : o->getComponents<AudioSource>())
      if (s->clip == "music_loop" && s->isPlaying()) ++musics;
  }
  EXPECT_EQ(managers, 3u);
  EXPECT_EQ(musics, 1u) << "a copy's music played";
  EXPECT_GT(music().time(), t) << "the music restarted";
  EXPECT_TRUE(sm().Crowd_New_Record->isPlaying());
  // The cast is unchecked and relies on the runtime's platform using the fake network. Its counts
  // show that no copy initialized the SDK again or left a second handler behind.
  auto& fake = static_cast<FakeAdNetwork&>(Platform::current()->ads());
  EXPECT_EQ(fake.count("initialize"), 1u);
  EXPECT_EQ(fake.handlerCount(AdNotice::SdkInitialized), 1u);
}

// ---------------------------------------------------------------- the settings control

TEST_F(SoundTest, SoundSwitchSilencesEffectsAndNothingElse) {
  open("Loading");
  load("Home");
  AudioSource& own = *rt_.get<AudioSource>("Round_Sound");
  own.play();
  rt_.press("Sound_Toggle");
  rt_.frame();
  EXPECT_EQ(rt_.world().prefs().getInt(keys::SoundOnOff), 1);
  EXPECT_EQ(rt_.get<Text>("Sound_Label")->text, "Sound: Off");
  // This source does not belong to the sound manager, so the switch has to reach further than the
  // manager's own play operations.
  EXPECT_EQ(own.effectiveGain(), 0);
  EXPECT_FLOAT_EQ(music().effectiveGain(), Sound_Manager::kMusicVolume);
  call("BT_CLICK_Sound");
  EXPECT_FALSE(sm().BT_Sound->isPlaying());

  rt_.press("Sound_Toggle");
  rt_.frame();
  EXPECT_EQ(rt_.world().prefs().getInt(keys::SoundOnOff), 0);
  EXPECT_EQ(rt_.get<Text>("Sound_Label")->text, "Sound: On");
  EXPECT_EQ(own.effectiveGain(), 1);
}

TEST_F(SoundTest, MusicSwitchSilencesTheMusicAndNothingElse) {
  open("Loading");
  load("Home");
  AudioSource& own = *rt_.get<AudioSource>("Round_Sound");
  own.play();
  rt_.press("Music_Toggle");
  rt_.frame();
  EXPECT_EQ(rt_.world().prefs().getInt(keys::MusicOnOff), 1);
  EXPECT_EQ(rt_.get<Text>("Music_Label")->text, "Music: Off");
  EXPECT_EQ(music().effectiveGain(), 0);
  EXPECT_EQ(own.effectiveGain(), 1);
  // The effect is started after the music was switched off, to show that the two switches do not
  // depend on each other.
  call("BT_CLICK_Sound");
  EXPECT_TRUE(sm().BT_Sound->isPlaying());

  // Off survives the next scene; on again restarts the music.
  load("Loading");
  EXPECT_EQ(music().effectiveGain(), 0);
  load("Home");
  rt_.press("Music_Toggle");
  rt_.frame();
  EXPECT_EQ(rt_.world().prefs().getInt(keys::MusicOnOff), 0);
  EXPECT_FLOAT_EQ(music().effectiveGain(), Sound_Manager::kMusicVolume);
  EXPECT_LT(music().time(), 0.1f);
}

TEST_F(SoundTest, EnteringAnotherHomeScreenDoesNotRestartAudibleMusic) {
  open("Loading");
  rt_.seconds(1);
  load("Home");
  // A restart on entering the scene would leave only the few frames of the load on the clock, far
  // below 0.9.
  EXPECT_GT(music().time(), 0.9f);
  EXPECT_EQ(rt_.get<Text>("Music_Label")->text, "Music: On");
}

}  // namespace
}  // namespace ft
