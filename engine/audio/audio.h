// Sound for the game: clips by name, sources with a logical playhead, a global listener
// volume, and a device backend (OpenAL Soft) or none.
//
//   installAudio(world, AudioBackendKind::Device);   // silent when no device opens
//   auto* music = obj.addComponent<AudioSource>();
//   music->clip = "music_loop";
//   music->loop = true;
//   music->ignoreListenerVolume = true;               // keeps its level at listener volume 0
//   music->volume = 0.03f;
//   music->play();
//
// Sounds live in assets/sounds/<name>.wav (mono 22050 Hz, made by tools/gen_sounds.py;
// see docs/sounds.md). The module's pieces: audio_clip.h (decoding and the cache),
// audio_source.h (sources and the listener), audio_backend.h (device mirroring),
// audio_system.h (the system).
// Rules: playback runs on unscaled time, so sounds go on while the game's time scale is 0;
// a paused app (AudioSystem::holdAll) holds them all. A missing device or clip logs one
// line and the game runs silent.
#pragma once

#include <string_view>

#include "audio/audio_backend.h"
#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "audio/audio_system.h"

namespace ft {

class TypeRegistry;
class World;

// Adds the audio system once and returns it. `deviceName` picks a device (empty: default).
AudioSystem& installAudio(World& world, AudioBackendKind kind = AudioBackendKind::Silent,
                          std::string_view deviceName = {});
// The schema of AudioSource.
void registerAudioTypes(TypeRegistry& r);

}  // namespace ft
