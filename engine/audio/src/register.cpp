#include "audio/audio.h"
#include "core/reflect.h"

namespace ft {

void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .field("mute", &AudioSource::mute)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("pause", &AudioSource::pause)
      .op("unPause", &AudioSource::unPause);
}

}  // namespace ft
