// Shared fixture pieces: a throwaway assets folder with hand-written WAV files, a log
// capture, and a backend that records what the audio system mirrors to it.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/assets.h"
#include "core/world.h"

namespace ft::test {

inline void put32(std::ofstream& f, uint32_t v) {
  f.write(reinterpret_cast<const char*>(&v), 4);
}
inline void put16(std::ofstream& f, uint16_t v) {
  f.write(reinterpret_cast<const char*>(&v), 2);
}

// A RIFF/WAVE file written byte by byte, so decoding is checked against a format we built
// ourselves. format 1 = integer PCM, 3 = IEEE float; `data` holds the raw sample bytes.
inline void writeWavBytes(const std::filesystem::path& p, int format, int channels, int rate,
                          int bits, const std::vector<char>& data) {
  std::ofstream f(p, std::ios::binary);
  const uint32_t blockAlign = static_cast<uint32_t>(channels * ((bits + 7) / 8));
  put32(f, 0x46464952);  // "RIFF"
  put32(f, static_cast<uint32_t>(36 + data.size()));
  put32(f, 0x45564157);  // "WAVE"
  put32(f, 0x20746d66);  // "fmt "
  put32(f, 16);
  put16(f, static_cast<uint16_t>(format));
  put16(f, static_cast<uint16_t>(channels));
  put32(f, static_cast<uint32_t>(rate));
  put32(f, static_cast<uint32_t>(rate) * blockAlign);
  put16(f, static_cast<uint16_t>(blockAlign));
  put16(f, static_cast<uint16_t>(bits));
  put32(f, 0x61746164);  // "data"
  put32(f, static_cast<uint32_t>(data.size()));
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline void writeWav16(const std::filesystem::path& p, int channels, int rate,
                       const std::vector<int16_t>& samples) {
  std::vector<char> d(samples.size() * 2);
  if (!d.empty()) std::memcpy(d.data(), samples.data(), d.size());
  writeWavBytes(p, 1, channels, rate, 16, d);
}

// A quiet tone of `seconds` at `rate`, mono.
inline void writeTone(const std::filesystem::path& p, double seconds, int rate = 8000) {
  std::vector<int16_t> s(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] =
        static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
  writeWav16(p, 1, rate, s);
}

// A fresh assets folder under the temp directory; restores the previous root when done.
class TempAssets {
 public:
  TempAssets() : previous_(assetsRoot()) {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("ft_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "sounds");
    setAssetsRoot(root_);
  }
  ~TempAssets() {
    setAssetsRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path sound(const std::string& file) const { return root_ / "sounds" / file; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

struct LogCapture {
  explicit LogCapture(World& w) : world(w) {
    w.logHub().setEcho(false);
    id = w.logHub().addSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { world.logHub().removeSink(id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  size_t countContaining(std::string_view s) const {
    size_t n = 0;
    for (const auto& l : lines)
      if (l.find(s) != std::string::npos) ++n;
    return n;
  }
  World& world;
  int id = 0;
  std::vector<std::string> lines;
};

// Keeps the last frame's mirrored voices; `frames` counts mirror calls.
class RecordingBackend : public AudioBackend {
 public:
  std::string_view name() const override { return "recording"; }
  void mirror(std::span<const Voice> v) override {
    last.assign(v.begin(), v.end());
    ++frames;
  }
  const Voice* find(uint64_t id) const {
    for (const Voice& v : last)
      if (v.id == id) return &v;
    return nullptr;
  }
  std::vector<Voice> last;
  int frames = 0;
};

constexpr float kFrame = 1.0f / 60;

inline void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.step(kFrame);
}

}  // namespace ft::test
