/*
 * Gives the world its audio system, or returns the one it has. Asking for a device while the
 * current backend is silent swaps the backend in place, so references to the system and its
 * tracked sources stay good.
 */
#include "audio/audio.h"
#include "core/world.h"

namespace ft {

AudioSystem& installAudio(World& world, AudioBackendKind kind, std::string_view deviceName) {
  AudioSystem* sys = world.system<AudioSystem>();
  const bool wantDevice = kind == AudioBackendKind::Device;
  if (sys && (!wantDevice || sys->backend().name() != "silent")) return *sys;
  std::unique_ptr<AudioBackend> b;
  if (wantDevice) {
    auto al = OpenALBackend::open(deviceName);
    if (al)
      world.logHub().write("audio: sound device \"" + al->deviceName() + "\" opened");
    else
      world.logHub().write("audio: no sound device, running silent");
    b = std::move(al);
  }
  if (sys) {
    if (b) sys->setBackend(std::move(b));
    return *sys;
  }
  // A null backend here becomes the silent one in the constructor.
  return world.addSystem<AudioSystem>(world, std::move(b));
}

}  // namespace ft
