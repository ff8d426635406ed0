// Sound_Settings_Toggle: the sound and music switches of a home screen's settings
// control. Each press flips its stored switch (0 = on, 1 = off) and applies it at once.
//
//   Button "Sound_Toggle": calls = {"Sound_Settings_Toggle.BT_Sound_Toggle"}
//   Button "Music_Toggle": calls = {"Sound_Settings_Toggle.BT_Music_Toggle"}
//
// Rules:
// - "SoundOnOff" works through the listener volume (1 on, 0 off): every effect goes
//   quiet, the music does not, since it ignores the listener volume.
// - "MusicOnOff" works through the sound manager: off mutes the music, on starts it
//   again from the beginning.
// - At Start the stored switches are applied (so the music begins with the first scene
//   that holds one of these) and the labels show them. Music that already plays
//   audibly is left alone.
// - Without a live Sound_Manager the switches are still stored; the music follows them
//   once a sound manager exists.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class Text;
class TypeRegistry;

class Sound_Settings_Toggle : public Behaviour {
 public:
  Ref<Text> Sound_Label;  // optional: shows "Sound: On" / "Sound: Off"
  Ref<Text> Music_Label;  // optional: shows "Music: On" / "Music: Off"

  void Start() override;

  void BT_Sound_Toggle();
  void BT_Music_Toggle();
  // Applies both stored switches and refreshes the labels.
  void Apply_Stored_Switches();

 private:
  void applySound() const;
  void applyMusic() const;
  void refreshLabels();
};

void registerSoundSettingsToggle(TypeRegistry& r);

}  // namespace ft
