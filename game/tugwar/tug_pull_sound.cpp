/*
 * Turns the bar's sprite into a sound cue by comparing its colour with the one seen on the
 * previous running frame.
 */
#include "tugwar/tug_pull_sound.h"

#include "audio/audio_source.h"
#include "core/reflect.h"
#include "tugwar/tugwar_game_manager.h"
#include "ui/graphics.h"

namespace ft {

void Tug_Pull_Sound::Update() {
  const TugWar_GameManager* gm = TugWar_GameManager::instance.get();
  if (!gm || !gm->IS_GAME_RUNNING || !Bar) return;
  const bool green = Bar->sprite == Green_Bar;
  if (green && !wasGreen_ && Creak) Creak->play();
  // Remembered even when no creak is wired; without it the sound would restart on every green
  // frame.
  wasGreen_ = green;
}

void registerTugPullSound(TypeRegistry& r) {
  using P = Tug_Pull_Sound;
  r.add<P>("Tug_Pull_Sound")
      .field("Bar", &P::Bar, Need::Required)
      .field("Green_Bar", &P::Green_Bar)
      .field("Creak", &P::Creak);
}

}  // namespace ft
