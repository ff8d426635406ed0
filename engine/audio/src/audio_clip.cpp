/*
 * Finds sounds by name and turns them into 16-bit samples held in memory. ClipCache::get() asks
 * its map first, then picks a file under the assets folder and passes it to AudioClip::decode(),
 * which checks the header, the WAV sample width and finally how much could be read. decode()
 * reports failure through its error string; get() logs the reason and stores the null result as
 * well. Clips are shared and const, so a caller may keep one while the cache holds its own
 * reference.
 */
#include "audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/assets.h"
#include "core/log.h"

namespace ft {

float AudioClip::peak() const {
  int m = 0;
  // Widened to int first, because the absolute value of -32768 does not fit in 16 bits; that
  // sample gives a peak of exactly 1.
  for (int16_t s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return static_cast<float>(m) / 32768.0f;
}

float AudioClip::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0);
}

namespace {

constexpr int kMinRate = 8000, kMaxRate = 192000;

// Little-endian read of up to four bytes, starting from the highest: 44 AC (hex) gives 0xAC44,
// which is 44100.
uint32_t le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The decoder rounds odd sample widths up and plays on; a WAV whose "fmt " chunk names a width
// no encoder writes (7 or 12 bits) is a damaged file, so say so. "" when the file is not a WAV
// or its width is a real one.
std::string wavWidthFault(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return {};
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const uint32_t size = le(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) != 0) {
      // RIFF chunks are padded to an even length, so a 5-byte chunk is skipped as 6; without the
      // pad the next header would be read one byte off.
      in.seekg(size + (size & 1), std::ios::cur);
      continue;
    }
    unsigned char fmt[16];
    if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return "has a cut-short format";
    // Tag 1 is integer PCM, 3 is float and 0xFFFE is the extensible form, checked here against the
    // integer widths. Other tags are compressed formats or the like, whose width field is not
    // judged.
    const uint32_t tag = le(fmt, 2), bits = le(fmt + 14, 2);
    const bool pcm = tag == 1 || tag == 0xFFFE;
    const bool ok = (pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                    (tag == 3 && (bits == 32 || bits == 64)) || (!pcm && tag != 3);
    if (!ok) return "holds " + std::to_string(bits) + "-bit samples; clips are 8, 16, 24 or 32 bit";
    return {};
  }
  return {};
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::decode(const std::filesystem::path& file,
                                                   std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  // Closes the file on every return below, early or not.
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{f};
  if (info.channels < 1 || info.channels > 2) {
    error = "has " + std::to_string(info.channels) + " channels; only mono and stereo play";
    return nullptr;
  }
  if (info.frames <= 0 || info.samplerate <= 0) {
    error = "holds no audio frames";
    return nullptr;
  }
  if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
    error = "plays at " + std::to_string(info.samplerate) + " Hz; clips play at " +
            std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz";
    return nullptr;
  }
  if (std::string fault = wavWidthFault(file); !fault.empty()) {
    error = fault;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = file.stem().string();
  clip->sampleRate = info.samplerate;
  clip->channels = info.channels;
  // Sized from the frame count in the header; the resize after reading trims it to what was really
  // decoded.
  clip->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const int sub = info.format & SF_FORMAT_SUBMASK;
  sf_count_t got = 0;
  if (sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_VORBIS) {
    // Float data is -1..1 of full scale; past it clips rather than wraps. (libsndfile's own
    // float-to-int scaling would normalise to the file's peak and change the loudness.)
    std::vector<float> buf(clip->samples.size());
    got = sf_readf_float(f, buf.data(), info.frames);
    // 0.5 becomes 16384; 1.0 would be 32768, one past the 16-bit maximum, and is clamped to 32767.
    for (size_t i = 0; i < buf.size(); ++i)
      clip->samples[i] =
          static_cast<int16_t>(std::clamp(std::lround(buf[i] * 32768.0f), -32768L, 32767L));
  } else {
    got = sf_readf_short(f, clip->samples.data(), info.frames);
  }
  if (got <= 0) {
    error = "holds no readable audio frames";
    return nullptr;
  }
  // `got` counts frames, not samples: 900 stereo frames leave 1800 values.
  clip->samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  return clip;
}

namespace {
bool hasAudioExtension(std::string_view n) {
  return n.ends_with(".wav") || n.ends_with(".ogg");
}
}  // namespace

std::shared_ptr<const AudioClip> ClipCache::get(std::string_view name) {
  // A stored null is returned here too, which is what keeps a failing name from being tried and
  // logged again.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  std::string why;
  if (name.empty()) {
    why = "no clip name";
  } else if (assetsRoot().empty()) {
    why = "no assets folder is set";
  } else {
    std::vector<std::filesystem::path> candidates;
    std::filesystem::path base = assetsRoot() / "sounds";
    if (hasAudioExtension(name)) {
      candidates.push_back(base / std::string(name));
    } else {
      candidates.push_back(base / (std::string(name) + ".wav"));
      // Order matters: the first file that exists wins, so a .wav hides an .ogg of the same name.
      candidates.push_back(base / (std::string(name) + ".ogg"));
    }
    std::error_code ec;
    const std::filesystem::path* found = nullptr;
    for (const auto& c : candidates)
      if (std::filesystem::is_regular_file(c, ec)) {
        found = &c;
        break;
      }
    if (!found) {
      why = "no file " + candidates.front().string();
    } else {
      std::string err;
      clip = AudioClip::decode(*found, err);
      if (!clip) why = found->string() + ": " + err;
    }
  }
  if (!clip)
    log("audio: cannot load sound '" + std::string(name) + "': " + why + "; it stays silent");
  // Keyed by the name as given, so "click" and "click.wav" are separate entries even when they
  // lead to the same file.
  clips_.emplace(std::string(name), clip);
  return clip;
}

}  // namespace ft
