/*
 * Plays voice snapshots through OpenAL. mirror compares each voice with the values last sent to
 * its source and issues calls mostly for what differs. Sources belong to voice ids and go when a
 * snapshot omits them; buffers are shared by voices of the same clip and stay until the backend is
 * destroyed. The current context is global to OpenAL, so mirror, placeListener and probe select
 * this one before any other call.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <string>

#include "audio/audio_backend.h"
#include "audio/audio_clip.h"

namespace ft {

struct OpenALBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  struct Src {
    ALuint al = 0;
    ALuint buffer = 0;
    uint64_t serial = 0;
    // -1 stands for nothing sent yet: loop and spatial become 0 or 1 and pitch at least 0.001, so
    // the first mirror always differs and sends them.
    float gain = -1, pitch = -1;
    int loop = -1;
    int spatial = -1;
    float minDistance = -1, maxDistance = -1;
    bool seen = false;
  };
  std::map<uint64_t, Src> sources;
  std::map<const AudioClip*, ALuint> buffers;

  void current() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }
  ALuint bufferFor(const AudioClip& c) {
    auto it = buffers.find(&c);
    if (it != buffers.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    // The size is in bytes: 1000 samples of 16 bits make 2000. Any channel count other than 2 is
    // uploaded as mono.
    alBufferData(b, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, c.samples.data(),
                 static_cast<ALsizei>(c.samples.size() * sizeof(int16_t)), c.sampleRate);
    buffers.emplace(&c, b);
    return b;
  }
  void release(Src& s) {
    alSourceStop(s.al);
    alDeleteSources(1, &s.al);
  }
  // The order matters: OpenAL refuses to delete a buffer still attached to a source, and a context
  // must not be current when destroyed nor outlive its device. The null checks also let open
  // return early with only a device made.
  ~Impl() {
    if (context) {
      current();
      for (auto& [id, s] : sources) release(s);
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::open(std::string_view deviceName) {
  auto impl = std::make_unique<Impl>();
  std::string name(deviceName);
  impl->device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!impl->device) return nullptr;
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) return nullptr;
  // Listener volume is folded into each source's gain, so the device's listener stays at 1.
  alListenerf(AL_GAIN, 1.0f);
  // With a reference distance of 2, a maximum of 10 and the default rolloff, a source 4 away plays
  // at 2/4 = 0.5 and stays at 0.2 from 10 onwards.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  if (const ALCchar* n = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) impl->deviceName = n;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

void OpenALBackend::mirror(std::span<const Voice> voices) {
  Impl& m = *impl_;
  m.current();
  for (auto& [id, s] : m.sources) s.seen = false;
  for (const Voice& v : voices) {
    // Without a clip the voice is not marked seen, so a source it already had is released in the
    // last loop.
    if (!v.state.clip) continue;
    auto [it, fresh] = m.sources.try_emplace(v.id);
    Impl::Src& s = it->second;
    s.seen = true;
    if (fresh) {
      alGenSources(1, &s.al);
      // Relative to the listener at offset zero: the sound is heard without direction or distance
      // loss until the voice turns spatial.
      alSourcei(s.al, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s.al, AL_POSITION, 0, 0, 0);
    }
    ALuint buf = m.bufferFor(*v.state.clip);
    // A new serial restarts the sound even when the voice id and clip are unchanged.
    bool restart = fresh || v.state.serial != s.serial;
    if (buf != s.buffer) {
      // OpenAL rejects a buffer change on a playing or paused source.
      alSourceStop(s.al);
      alSourcei(s.al, AL_BUFFER, static_cast<ALint>(buf));
      s.buffer = buf;
      restart = true;
    }
    if (v.state.gain != s.gain) alSourcef(s.al, AL_GAIN, s.gain = v.state.gain);
    // AL refuses a pitch of 0; a held playhead is mirrored as a pause below.
    float pitch = std::max(v.state.pitch, 1e-3f);
    if (pitch != s.pitch) alSourcef(s.al, AL_PITCH, s.pitch = pitch);
    const int spatial = v.state.spatial ? 1 : 0;
    if (spatial != s.spatial) {
      alSourcei(s.al, AL_SOURCE_RELATIVE, (s.spatial = spatial) ? AL_FALSE : AL_TRUE);
      // Otherwise the last world position would now be read as an offset from the listener.
      if (!spatial) alSource3f(s.al, AL_POSITION, 0, 0, 0);
    }
    if (spatial) {
      const Vec3 p = v.state.position;
      alSource3f(s.al, AL_POSITION, p.x, p.y, p.z);
      if (v.state.minDistance != s.minDistance)
        alSourcef(s.al, AL_REFERENCE_DISTANCE, s.minDistance = v.state.minDistance);
      if (v.state.maxDistance != s.maxDistance)
        alSourcef(s.al, AL_MAX_DISTANCE, s.maxDistance = v.state.maxDistance);
    }
    int loop = v.state.loop ? 1 : 0;
    if (loop != s.loop) alSourcei(s.al, AL_LOOPING, (s.loop = loop) ? AL_TRUE : AL_FALSE);
    const bool hold = v.state.paused || v.state.pitch <= 0;
    if (restart) {
      s.serial = v.state.serial;
      alSourceStop(s.al);
      // An offset set on a stopped source applies at the next play, so the sound begins at the
      // snapshot's playhead.
      alSourcef(s.al, AL_SEC_OFFSET, static_cast<float>(v.state.time));
      alSourcePlay(s.al);
      // Played first and then paused, so the source is in AL_PAUSED, the one state the resume
      // check below acts on.
      if (hold) alSourcePause(s.al);
      continue;
    }
    // A source that ran out by itself is neither playing nor paused and is left alone until its
    // voice restarts or disappears.
    ALint st = 0;
    alGetSourcei(s.al, AL_SOURCE_STATE, &st);
    if (hold && st == AL_PLAYING) alSourcePause(s.al);
    if (!hold && st == AL_PAUSED) alSourcePlay(s.al);
  }
  for (auto it = m.sources.begin(); it != m.sources.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    m.release(it->second);
    it = m.sources.erase(it);
  }
}

void OpenALBackend::placeListener(const ListenerPose& pose) {
  impl_->current();
  alListener3f(AL_POSITION, pose.position.x, pose.position.y, pose.position.z);
  const ALfloat orientation[6] = {pose.forward.x, pose.forward.y, pose.forward.z,
                                  pose.up.x,      pose.up.y,      pose.up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

const std::string& OpenALBackend::deviceName() const {
  return impl_->deviceName;
}

// Values come from OpenAL itself, not from the cached ones in Src. An unknown voice id returns
// with only the listener gain filled in.
OpenALBackend::Probe OpenALBackend::probe(uint64_t voiceId) const {
  Probe p;
  impl_->current();
  alGetListenerf(AL_GAIN, &p.listenerGain);
  auto it = impl_->sources.find(voiceId);
  if (it == impl_->sources.end()) return p;
  ALuint al = it->second.al;
  p.exists = true;
  ALint st = 0, looping = 0;
  alGetSourcei(al, AL_SOURCE_STATE, &st);
  alGetSourcei(al, AL_LOOPING, &looping);
  p.playing = st == AL_PLAYING;
  p.paused = st == AL_PAUSED;
  p.looping = looping == AL_TRUE;
  alGetSourcef(al, AL_GAIN, &p.gain);
  alGetSourcef(al, AL_PITCH, &p.pitch);
  ALint rel = 0;
  alGetSourcei(al, AL_SOURCE_RELATIVE, &rel);
  p.relative = rel == AL_TRUE;
  alGetSource3f(al, AL_POSITION, &p.position.x, &p.position.y, &p.position.z);
  alGetSourcef(al, AL_REFERENCE_DISTANCE, &p.referenceDistance);
  alGetSourcef(al, AL_MAX_DISTANCE, &p.maxDistance);
  return p;
}

size_t OpenALBackend::bufferCount() const {
  return impl_->buffers.size();
}

}  // namespace ft
