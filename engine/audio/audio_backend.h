// What the audio system tells a sound device, and the two devices we have.
//
//   class Recorder : public AudioBackend { ... mirror(voices) records ... };
//   world.addSystem<AudioSystem>(world, std::make_unique<Recorder>());
//
// Once per frame the system hands the backend every voice that is playing or paused, with
// its effective gain already worked out (the listener volume is folded in per source, so
// sources that ignore it keep their level). A voice missing from the list is finished: the
// backend releases it. `serial` changes on every play(): the backend restarts the voice
// from `time`. The backend only mirrors; it never decides what is playing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/math.h"

namespace ft {

struct AudioClip;

struct VoiceState {
  const AudioClip* clip = nullptr;  // never null in a mirrored voice
  float gain = 1;                   // effective: volume × listener (unless ignored), 0 when muted
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  double time = 0;       // logical playhead, seconds
  uint64_t serial = 0;   // changes on each play()
  bool spatial = false;  // positional: `position` in the world, attenuated by distance
  Vec3 position;
  float minDistance = 1;
  float maxDistance = 100;
};

// Where the sounds are heard from: the main camera's pose (the origin when none).
struct ListenerPose {
  Vec3 position;
  Vec3 forward = Vec3::forward();
  Vec3 up = Vec3::up();
};

struct Voice {
  uint64_t id = 0;  // stable while the source keeps playing
  VoiceState state;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  virtual void mirror(std::span<const Voice> voices) = 0;
  // Called before each mirror(); devices that place sounds move their listener here.
  virtual void placeListener(const ListenerPose&) {}
};

// No device: the logical state is all there is.
class SilentBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  void mirror(std::span<const Voice>) override {}
};

// OpenAL Soft: one AL source per voice, one AL buffer per clip. Spatial voices play at
// their world position with the inverse-distance-clamped model (mono clips only: OpenAL
// plays stereo unplaced); the others play relative to the listener, at their own gain.
class OpenALBackend final : public AudioBackend {
 public:
  // Null when the device does not open (no sound card). An empty name is the default device.
  static std::unique_ptr<OpenALBackend> open(std::string_view deviceName = {});
  ~OpenALBackend() override;
  std::string_view name() const override { return "openal"; }
  void mirror(std::span<const Voice> voices) override;
  void placeListener(const ListenerPose& pose) override;
  // The name the device reports for itself.
  const std::string& deviceName() const;

  // What the device holds for a voice; for tests.
  struct Probe {
    bool exists = false;
    bool playing = false;
    bool paused = false;
    bool looping = false;
    float gain = 0;
    float pitch = 0;
    float listenerGain = 0;
    bool relative = true;
    Vec3 position;
    float referenceDistance = 0;
    float maxDistance = 0;
  };
  Probe probe(uint64_t voiceId) const;
  size_t bufferCount() const;

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ft
