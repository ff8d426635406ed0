// AudioSource: a component that plays one named clip, and the global listener volume.
//
//   auto* s = obj.addComponent<AudioSource>();
//   s->clip = "doll_song";
//   s->pitch = 6.0f / walkTime;      // a 6 s song then lasts one walk phase
//   s->play();                       // restarts when already playing
//   if (!s->isPlaying()) ...         // false once a non-looping clip has played through
//   AudioListener::setVolume(0);     // every source that does not ignore it goes quiet
//
// Rules: the engine keeps the playhead itself (no device needed), advanced each frame by
// unscaled time × pitch, starting with the frame after play(); so headless runs can assert
// playback. Loudness never changes the logical state: at volume 0, muted, or with the
// listener at 0 a playing source still plays. Disabling the component or its object stops
// it; playOnAwake plays whenever it becomes enabled. With a trace attached each start,
// stop and end is a line "sound start|stop|end OBJECT clip \"NAME\"". Changing `clip` while playing
// stops it; the new clip sounds at the next play(). A clip that cannot load leaves the source
// silent and not playing (the cache logs it once). Needs installAudio(world).
// Placed sounds: with `spatial` set the device plays the source from its object's
// position and quietens it with distance from the listener (the camera tagged
// "MainCamera"): full level up to minDistance, then falling as minDistance / distance,
// no further past maxDistance. Interface sounds leave it off. The logical gain does not
// change with distance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/component.h"

namespace ft {

struct AudioClip;
class AudioSystem;

class AudioSource : public Component {
 public:
  std::string clip;  // name under assets/sounds, without extension
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed; <= 0 holds the playhead
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerVolume = false;
  bool mute = false;
  bool spatial = false;     // placed in the world: positional, attenuated by distance
  float minDistance = 4;    // metres heard at full level
  float maxDistance = 120;  // metres past which it gets no quieter

  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip (at pitch 1 scale), 0 when stopped.
  float time() const { return static_cast<float>(time_); }
  // How many times play() started the clip (restarts included).
  uint64_t playCount() const { return serial_; }
  // Length of the clip loaded by the last play(), 0 when none.
  float clipLength() const;
  // What the speaker gets: 0 when muted, else volume (clamped) × listener volume unless
  // this source ignores it.
  float effectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // Stops and traces why: "stop" asked for, "end" of a clip that played through.
  void halt(const char* why);
  std::shared_ptr<const AudioClip> loaded_;
  std::string loadedName_;
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool warnedNoSystem_ = false;
  uint64_t playFrame_ = 0;  // the frame of the last play(): the playhead waits for the next
  uint64_t serial_ = 0;     // counts play() calls so a backend sees restarts
};

// The listener: one global volume over every source that does not ignore it.
class AudioListener {
 public:
  // Over World::current()'s audio system; 1 (and ignored writes) when none is installed.
  static float volume();
  static void setVolume(float v);  // clamped to 0..1
};

}  // namespace ft
