/*
 * Plays the game's sound effects and background music from one object that survives scene loads.
 * The effect methods all go through playEffect, which checks the instance, the stored sound switch
 * and the source before playing. Music has its own switch and its own pair of methods, which the
 * loading screen calls on each visit to match the stored setting.
 */
#include "shell/sound_manager.h"

#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/world.h"
#include "shell/persistent_instance.h"
#include "shell/progress_keys.h"
#include "shell/sound_settings_toggle.h"

namespace ft {

// The result can be ignored because nothing follows: a later copy has already been switched off
// and marked for destruction by the call.
void Sound_Manager::Awake() {
  claimPersistentInstance(*this, instance);
}

// Without a clip list the source plays the clip it already has; with one, a random entry is
// assigned first. A missing source or an empty list makes the call do nothing.
void Sound_Manager::playEffect(const Ref<AudioSource>& s, const std::vector<std::string>* clips) {
  if (!isLiveInstance()) return;
  // Non-zero means off. The switch is read on every call, so a change applies from the next effect
  // on; one that is already playing is not stopped here.
  if (Prefs::getInt(keys::SoundOnOff) != 0) return;
  if (!s) return;
  if (clips) {
    // Must come before the draw: an empty list has no valid index.
    if (clips->empty()) return;
    // The index relies on the upper bound being excluded: 3 clips must give 0, 1 or 2.
    const int i = Random::range(0, static_cast<int>(clips->size()));
    s->clip = (*clips)[static_cast<size_t>(i)];
  }
  s->play();
}

void Sound_Manager::BT_CLICK_Sound() {
  playEffect(BT_Sound);
}
void Sound_Manager::BT_BUY_CLICK_Sound() {
  playEffect(BT_Buy_Sound);
}
void Sound_Manager::ScoreBoard_Sound() {
  playEffect(Win_Dialog);
}
void Sound_Manager::Fail_Dialog_Sound() {
  playEffect(Fail_dialog);
}
void Sound_Manager::Coin_Collect_Button_Sound() {
  playEffect(Coin_Collect_Button);
}
void Sound_Manager::Crowd_New_Record_Sound() {
  playEffect(Crowd_New_Record);
}
void Sound_Manager::TargetSuccess_Sound() {
  playEffect(TargetSuccess);
}
void Sound_Manager::ArrowFire_Sound() {
  playEffect(ArrowFire);
}
void Sound_Manager::Glass_Break_Sound() {
  playEffect(Glass_Break);
}
// The list is passed by address and used only during the call, so the member vector can be changed
// between plays.
void Sound_Manager::Character_Death_Sound() {
  playEffect(Character_Death, &Character_Death_Clip);
}
void Sound_Manager::Door_Hit_Sound() {
  playEffect(Door_Hit, &Door_Hit_Clip);
}

// Does nothing while the music switch is off, so callers need not check it first.
void Sound_Manager::Game_PlaySound_Start() {
  if (!isLiveInstance() || !Playarea_BG) return;
  if (Prefs::getInt(keys::MusicOnOff) != 0) return;
  Playarea_BG->play();
  // The effects switch works through the listener volume; the music has its own switch.
  Playarea_BG->ignoreListenerVolume = true;
  // Game_PlaySound_Stop leaves the volume at 0, so it has to be restored here or the music would
  // stay silent after being switched back on.
  Playarea_BG->volume = kMusicVolume;
}

// Mutes the music instead of stopping its source. The switch is not consulted, so the call
// silences the music whatever is stored.
void Sound_Manager::Game_PlaySound_Stop() {
  if (!isLiveInstance() || !Playarea_BG) return;
  Playarea_BG->volume = 0;
}

// Scenes and buttons refer to these members by the quoted names, so renaming a string breaks the
// data that uses it. The two clip lists are not marked required.
void registerSoundManager(TypeRegistry& r) {
  r.add<Sound_Manager>("Sound_Manager")
      .field("Playarea_BG", &Sound_Manager::Playarea_BG, Need::Required)
      .field("BT_Sound", &Sound_Manager::BT_Sound, Need::Required)
      .field("BT_Buy_Sound", &Sound_Manager::BT_Buy_Sound, Need::Required)
      .field("Win_Dialog", &Sound_Manager::Win_Dialog, Need::Required)
      .field("Fail_dialog", &Sound_Manager::Fail_dialog, Need::Required)
      .field("Coin_Collect_Button", &Sound_Manager::Coin_Collect_Button, Need::Required)
      .field("Crowd_New_Record", &Sound_Manager::Crowd_New_Record, Need::Required)
      .field("TargetSuccess", &Sound_Manager::TargetSuccess, Need::Required)
      .field("ArrowFire", &Sound_Manager::ArrowFire, Need::Required)
      .field("Glass_Break", &Sound_Manager::Glass_Break, Need::Required)
      .field("Character_Death", &Sound_Manager::Character_Death, Need::Required)
      .field("Character_Death_Clip", &Sound_Manager::Character_Death_Clip)
      .field("Door_Hit", &Sound_Manager::Door_Hit, Need::Required)
      .field("Door_Hit_Clip", &Sound_Manager::Door_Hit_Clip)
      .op("BT_CLICK_Sound", &Sound_Manager::BT_CLICK_Sound)
      .op("BT_BUY_CLICK_Sound", &Sound_Manager::BT_BUY_CLICK_Sound)
      .op("ScoreBoard_Sound", &Sound_Manager::ScoreBoard_Sound)
      .op("Fail_Dialog_Sound", &Sound_Manager::Fail_Dialog_Sound)
      .op("Coin_Collect_Button_Sound", &Sound_Manager::Coin_Collect_Button_Sound)
      .op("coin_Collect_On_Fly_Sound", &Sound_Manager::coin_Collect_On_Fly_Sound)
      .op("Crowd_New_Record_Sound", &Sound_Manager::Crowd_New_Record_Sound)
      .op("TargetSuccess_Sound", &Sound_Manager::TargetSuccess_Sound)
      .op("ArrowFire_Sound", &Sound_Manager::ArrowFire_Sound)
      .op("Glass_Break_Sound", &Sound_Manager::Glass_Break_Sound)
      .op("Character_Death_Sound", &Sound_Manager::Character_Death_Sound)
      .op("Door_Hit_Sound", &Sound_Manager::Door_Hit_Sound)
      .op("Game_PlaySound_Start", &Sound_Manager::Game_PlaySound_Start)
      .op("Game_PlaySound_Stop", &Sound_Manager::Game_PlaySound_Stop);
  // Registered from here, so a single call to registerSoundManager covers the settings toggle too.
  registerSoundSettingsToggle(r);
}

}  // namespace ft
