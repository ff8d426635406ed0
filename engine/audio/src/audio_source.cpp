/*
 * Keeps the play state of a source and reports its starts and stops to the trace. play() fetches
 * the clip through the audio system's cache, resets the playhead and registers the source with the
 * system; stop() and disabling both go through halt(). The listener functions forward to the
 * current world's audio system.
 */
#include "audio/audio_source.h"

#include <algorithm>

#include "audio/audio_clip.h"
#include "audio/audio_system.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/world.h"

namespace ft {

void AudioSource::play() {
  // A disabled source cannot sound; its OnEnable plays it again when playOnAwake asks.
  if (!isActiveAndEnabled()) return;
  AudioSystem* sys = world().system<AudioSystem>();
  if (!sys) {
    if (!warnedNoSystem_)
      log("audio: no audio system installed; '" + gameObject().name() + "' stays silent");
    warnedNoSystem_ = true;
    return;
  }
  loaded_ = sys->clips().get(clip);
  loadedName_ = clip;
  time_ = 0;
  paused_ = false;
  // A clip that failed to load also ends whatever was playing before, since the state above is
  // already reset.
  playing_ = loaded_ != nullptr;
  if (!playing_) return;
  playFrame_ = world().time().frameCount;
  // Only successful starts count, so a new serial always means a clip to play from 0.
  ++serial_;
  sys->track(*this);
  if (TraceHub& t = world().trace(); t.on())
    t.emit("sound start " + gameObject().name() + " clip \"" + loadedName_ + "\"");
}

void AudioSource::stop() {
  halt("stop");
}

void AudioSource::halt(const char* why) {
  // Stopping an idle source writes no trace line. `loaded_` is kept, so clipLength() still answers
  // after a stop.
  if (playing_)
    if (TraceHub& t = world().trace(); t.on())
      t.emit(std::string("sound ") + why + " " + gameObject().name() + " clip \"" + loadedName_ +
             "\"");
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::pause() {
  if (playing_) paused_ = true;
}

void AudioSource::unPause() {
  paused_ = false;
}

float AudioSource::clipLength() const {
  return loaded_ ? static_cast<float>(loaded_->length()) : 0.0f;
}

float AudioSource::effectiveGain() const {
  if (mute) return 0;
  // Clamped before the listener is applied: volume 1.5 with the listener at 0.5 gives 0.5, not
  // 0.75.
  float g = std::clamp(volume, 0.0f, 1.0f);
  if (!ignoreListenerVolume)
    if (AudioSystem* sys = world().system<AudioSystem>()) g *= sys->listenerVolume();
  return g;
}

void AudioSource::OnEnable() {
  if (playOnAwake) play();
}

void AudioSource::OnDisable() {
  stop();
}

float AudioListener::volume() {
  World* w = World::current();
  AudioSystem* sys = w ? w->system<AudioSystem>() : nullptr;
  return sys ? sys->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float v) {
  World* w = World::current();
  if (AudioSystem* sys = w ? w->system<AudioSystem>() : nullptr) sys->setListenerVolume(v);
}

}  // namespace ft
