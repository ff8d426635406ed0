// Sound_Manager: the game's shared interface sounds and the background music, kept for
// the whole run. One operation per sound, for buttons and events of the scene data.
//
//   if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
//
// Rules:
// - Persistent: the first copy created stays; every later copy (a scene loaded again)
//   is switched off and destroyed during its creation and never plays anything.
// - Effects play only while the stored switch "SoundOnOff" reads 0; the music starts
//   only while "MusicOnOff" reads 0. Stopping the music mutes it (volume 0), it keeps
//   playing silently until the next start restarts it from the beginning.
// - Every source is expected to be wired; the two clip arrays hold at least one clip.
//   An unset source or an empty array makes that one operation do nothing.
#pragma once

#include <string>
#include <vector>

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class AudioSource;
class TypeRegistry;

class Sound_Manager : public Behaviour {
 public:
  static inline Ref<Sound_Manager> instance;

  // The level the music plays at, whatever the listener volume: about 10 dB under the
  // effects, so it is heard beneath them (our loop is mastered near full scale; at 0.03
  // it sat near -47 dBFS and the music switch seemed to do nothing).
  static constexpr float kMusicVolume = 0.3f;

  Ref<AudioSource> Playarea_BG;
  Ref<AudioSource> BT_Sound;
  Ref<AudioSource> BT_Buy_Sound;
  Ref<AudioSource> Win_Dialog;
  Ref<AudioSource> Fail_dialog;
  Ref<AudioSource> Coin_Collect_Button;
  Ref<AudioSource> Crowd_New_Record;
  Ref<AudioSource> TargetSuccess;
  Ref<AudioSource> ArrowFire;
  Ref<AudioSource> Glass_Break;
  Ref<AudioSource> Character_Death;
  std::vector<std::string> Character_Death_Clip;  // clip names under assets/sounds
  Ref<AudioSource> Door_Hit;
  std::vector<std::string> Door_Hit_Clip;

  void Awake() override;

  void BT_CLICK_Sound();
  void BT_BUY_CLICK_Sound();
  void ScoreBoard_Sound();
  void Fail_Dialog_Sound();
  void Coin_Collect_Button_Sound();
  void coin_Collect_On_Fly_Sound() {}  // kept for the scene data's events; plays nothing
  void Crowd_New_Record_Sound();
  void TargetSuccess_Sound();
  void ArrowFire_Sound();
  void Glass_Break_Sound();
  void Character_Death_Sound();
  void Door_Hit_Sound();
  void Game_PlaySound_Start();
  void Game_PlaySound_Stop();

 private:
  // Plays `s` when the effects switch is on; with `clips`, on a clip drawn from them.
  void playEffect(const Ref<AudioSource>& s, const std::vector<std::string>* clips = nullptr);
  bool isLiveInstance() const { return instance.get() == this; }
};

// Schemas of Sound_Manager and Sound_Settings_Toggle.
void registerSoundManager(TypeRegistry& r);

}  // namespace ft
