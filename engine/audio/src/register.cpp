/*
 * Describes AudioSource to the type registry, so that data and code can reach it by name. Settings
 * are bound straight to members, while playback state goes through getters and is offered as
 * readings, apart from the fields.
 */
#include "audio/audio.h"
#include "core/reflect.h"

namespace ft {

void registerAudioTypes(TypeRegistry& r) {
  // The op names are what Component::invoke takes: invoke("stop", 2) stops the source after two
  // seconds of scaled time.
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .field("mute", &AudioSource::mute)
      .field("spatial", &AudioSource::spatial)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .reading<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .reading<float>("time", [](const AudioSource& s) { return s.time(); })
      .reading<int>("playCount",
                    [](const AudioSource& s) { return static_cast<int>(s.playCount()); })
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("pause", &AudioSource::pause)
      .op("unPause", &AudioSource::unPause);
}

}  // namespace ft
