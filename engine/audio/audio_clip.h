// Decoded sounds and the cache that loads them by name.
//
//   ClipCache cache;
//   std::shared_ptr<const AudioClip> c = cache.get("click");  // <assetsRoot>/sounds/click.wav
//   if (c) use(c->length());
//
// Rules: a clip is decoded once (libsndfile: WAV, also OGG/Vorbis) into interleaved 16-bit
// frames, mono or stereo, 8000 to 192000 Hz; a WAV holds 8, 16, 24 or 32-bit integer or 32
// or 64-bit float samples. A missing or undecodable file yields null and one log line
// naming it, once per cache; the caller stays silent. Names never reach the working
// directory: with no assets folder set nothing loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

struct AudioClip {
  std::string name;
  int sampleRate = 0;
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, frames() * channels values

  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  // Seconds at pitch 1.
  double length() const {
    return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
  }
  // Largest absolute sample and root mean square, both in 0..1 of full scale.
  float peak() const;
  float rms() const;

  // Decodes a file; null with `error` set when it cannot be read, has no frames, more than
  // two channels, a rate or (WAV) a sample width outside the rules above.
  static std::shared_ptr<const AudioClip> decode(const std::filesystem::path& file,
                                                 std::string& error);
};

class ClipCache {
 public:
  // The clip of `name` from <assetsRoot>/sounds/<name>.wav (or .ogg); a name that already
  // ends in ".wav" or ".ogg" is taken as the file name. Null when it fails (logged once).
  std::shared_ptr<const AudioClip> get(std::string_view name);
  // Names tried so far, loaded or not.
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace ft
