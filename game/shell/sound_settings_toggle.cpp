/*
 * Holds each switch in the stored preferences and derives everything else from it: a press flips
 * the stored value, applies it to the listener volume or the music, then rewrites both labels.
 * Start takes the same apply path without flipping, so a fresh scene matches what was stored.
 */
#include "shell/sound_settings_toggle.h"

#include "audio/audio_source.h"
#include "core/reflect.h"
#include "core/world.h"
#include "shell/progress_keys.h"
#include "shell/sound_manager.h"
#include "ui/graphics.h"

namespace ft {

namespace {
// Only 0 counts as on. Any other stored number reads as off, and flip turns it into 0, so 1 and 5
// both become on with one press.
bool isOn(const char* key) {
  return Prefs::getInt(key) == 0;
}
void flip(const char* key) {
  Prefs::setInt(key, isOn(key) ? 1 : 0);
}
}  // namespace

void Sound_Settings_Toggle::Start() {
  Apply_Stored_Switches();
}

void Sound_Settings_Toggle::BT_Sound_Toggle() {
  flip(keys::SoundOnOff);
  applySound();
  refreshLabels();
}

void Sound_Settings_Toggle::BT_Music_Toggle() {
  flip(keys::MusicOnOff);
  applyMusic();
  refreshLabels();
}

void Sound_Settings_Toggle::Apply_Stored_Switches() {
  applySound();
  applyMusic();
  refreshLabels();
}

void Sound_Settings_Toggle::applySound() const {
  AudioListener::setVolume(isOn(keys::SoundOnOff) ? 1.0f : 0.0f);
}

void Sound_Settings_Toggle::applyMusic() const {
  Sound_Manager* sm = Sound_Manager::instance.get();
  if (!sm) return;
  if (!isOn(keys::MusicOnOff)) {
    sm->Game_PlaySound_Stop();
    return;
  }
  // Entering another home screen must not restart music that is already heard.
  AudioSource* bg = sm->Playarea_BG.get();
  // Stopped music keeps playing at volume 0, so isPlaying alone would take muted music for audible
  // and the switch could not bring it back.
  if (bg && bg->isPlaying() && bg->volume > 0) return;
  sm->Game_PlaySound_Start();
}

void Sound_Settings_Toggle::refreshLabels() {
  if (Sound_Label) Sound_Label->text = isOn(keys::SoundOnOff) ? "Sound: On" : "Sound: Off";
  if (Music_Label) Music_Label->text = isOn(keys::MusicOnOff) ? "Music: On" : "Music: Off";
}

void registerSoundSettingsToggle(TypeRegistry& r) {
  r.add<Sound_Settings_Toggle>("Sound_Settings_Toggle")
      .field("Sound_Label", &Sound_Settings_Toggle::Sound_Label)
      .field("Music_Label", &Sound_Settings_Toggle::Music_Label)
      .op("BT_Sound_Toggle", &Sound_Settings_Toggle::BT_Sound_Toggle)
      .op("BT_Music_Toggle", &Sound_Settings_Toggle::BT_Music_Toggle)
      .op("Apply_Stored_Switches", &Sound_Settings_Toggle::Apply_Stored_Switches);
}

}  // namespace ft
