/*
 * Advances the playheads of playing sources by unscaled time and hands the backend a full snapshot
 * of voices and listener at the end of each frame. The playhead kept here decides when a sound
 * ends, and nothing is read back from the device. update moves time and halts finished sources;
 * endFrame then drops stopped ones and mirrors the rest. holdAll freezes both the clocks and the
 * mirrored voices.
 */
#include "audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_source.h"
#include "core/game_object.h"
#include "core/reflect.h"
#include "core/transform.h"

namespace ft {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> b) {
  // The old device lets go of everything; the new one starts each voice at its playhead.
  backend_ = b ? std::move(b) : std::make_unique<SilentBackend>();
}

// A source already in the list keeps its voice id. Ids only count up, so one dropped by endFrame
// and tracked again becomes a new voice to the backend.
void AudioSystem::track(AudioSource& s) {
  for (const Tracked& t : tracked_)
    if (t.source.get() == &s) return;
  tracked_.push_back({Ref<AudioSource>(&s), nextVoice_++});
}

std::optional<uint64_t> AudioSystem::voiceOf(const AudioSource& s) const {
  for (const Tracked& t : tracked_)
    if (t.source.get() == &s && s.playing_) return t.id;
  return std::nullopt;
}

size_t AudioSystem::activeVoices() const {
  return static_cast<size_t>(std::count_if(tracked_.begin(), tracked_.end(), [](const Tracked& t) {
    return t.source && t.source->playing_;
  }));
}

void AudioSystem::holdAll(bool held) {
  if (held == held_) return;
  held_ = held;
  // Mirrored at once, so the device does not wait for the next endFrame to fall silent or resume.
  mirrorVoices();
}

void AudioSystem::update(float) {
  if (held_) return;
  const double dt = world_.time().unscaledDeltaTime;
  const uint64_t frame = world_.time().frameCount;
  for (const Tracked& t : tracked_) {
    AudioSource* s = t.source.get();
    if (!s || !s->playing_) continue;
    // A clip name changed during playback ends the sound instead of swapping it midway.
    if (s->clip != s->loadedName_) {
      s->stop();
      continue;
    }
    // The frame that called play() has already spent its time.
    if (s->paused_ || s->playFrame_ == frame) continue;
    const double len = s->loaded_ ? s->loaded_->length() : 0.0;
    // A negative pitch counts as 0, so the playhead never runs backwards.
    s->time_ += dt * std::max(0.0f, s->pitch);
    if (s->time_ + 1e-9 < len) continue;
    // With a 2 s clip, a playhead at 2.25 wraps to 0.25, keeping the overshoot. A source without a
    // loaded clip has length 0 and ends even when looping, which also keeps fmod from a zero
    // divisor.
    if (s->loop && len > 0)
      s->time_ = std::fmod(s->time_, len);
    else
      s->halt("end");
  }
}

void AudioSystem::endFrame() {
  std::erase_if(tracked_, [](const Tracked& t) { return !t.source || !t.source->playing_; });
  mirrorVoices();
}

void AudioSystem::mirrorVoices() {
  scratch_.clear();
  for (const Tracked& t : tracked_) {
    if (!t.source || !t.source->playing_) continue;
    const AudioSource& s = *t.source;
    VoiceState v;
    v.clip = s.loaded_.get();
    v.gain = s.effectiveGain();
    v.pitch = s.pitch;
    v.loop = s.loop;
    v.paused = s.paused_ || held_;
    v.time = s.time_;
    v.serial = s.serial_;
    v.spatial = s.spatial;
    if (s.spatial) {
      v.position = s.transform().position();
      v.minDistance = std::max(0.01f, s.minDistance);
      v.maxDistance = std::max(v.minDistance, s.maxDistance);
    }
    scratch_.push_back({t.id, v});
  }
  ListenerPose pose;
  // The scan runs only when the camera changes: a crowd scene holds many objects.
  GameObject* cam = listener_.get();
  // The cached camera is kept until it is gone, inactive or retagged. With no match the default
  // pose is sent and the search repeats at the next mirror.
  if (!cam || !cam->activeInHierarchy() || !cam->compareTag("MainCamera")) {
    cam = world_.findWithTag("MainCamera");
    listener_ = cam;
  }
  if (cam) {
    const Transform& ct = cam->transform();
    pose = {ct.position(), ct.forward(), ct.up()};
  }
  backend_->placeListener(pose);
  backend_->mirror(scratch_);
}

}  // namespace ft
