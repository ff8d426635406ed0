// The audio system: advances every playing source, loads clips, mirrors to a backend.
//
//   installAudio(world);                            // silent: tests and headless runs
//   installAudio(world, AudioBackendKind::Device);  // the player; silent when no device opens
//   registerAudioTypes(TypeRegistry::global());     // "AudioSource" for scene data
//
// Rules: playheads move in update() by unscaled frame time (audio ignores the time scale);
// the backend is mirrored in endFrame(), so a play() from a routine reaches the device in
// the same frame. The engine never needs a sound device: Device falls back to silent with
// one log line. installAudio is idempotent; asking for Device after Silent swaps the
// backend and carries playing sources over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/audio_backend.h"
#include "audio/audio_clip.h"
#include "core/ref.h"
#include "core/world.h"

namespace ft {

class AudioSource;
class TypeRegistry;

enum class AudioBackendKind { Silent, Device };

class AudioSystem : public System {
 public:
  SystemOrder order() const override { return SystemOrder::Audio; }
  AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v);

  ClipCache& clips() { return clips_; }
  AudioBackend& backend() { return *backend_; }
  void setBackend(std::unique_ptr<AudioBackend> b);
  // The backend's id for a source that is playing or paused; none otherwise.
  std::optional<uint64_t> voiceOf(const AudioSource& s) const;
  // Sources playing or paused right now.
  size_t activeVoices() const;

  // Holds every voice where it is (the app is paused) without touching the sources' own
  // pause, and tells the device at once: no frame runs while the app is paused. On release
  // each voice goes on from its playhead, a source paused by the game stays paused.
  void holdAll(bool held);
  bool held() const { return held_; }

  void update(float dt) override;
  void endFrame() override;

 private:
  friend class AudioSource;
  struct Tracked {
    Ref<AudioSource> source;
    uint64_t id = 0;
  };
  void track(AudioSource& s);
  void mirrorVoices();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  ClipCache clips_;
  float listenerVolume_ = 1;
  std::vector<Tracked> tracked_;
  std::vector<Voice> scratch_;
  Ref<GameObject> listener_;  // the camera heard from, found again when it goes
  uint64_t nextVoice_ = 1;
  bool held_ = false;
};

}  // namespace ft
