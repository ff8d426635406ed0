// Command-line options of the fourtrials executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ft {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool autoplay = false;
  double autoplayMistakes = 0;  // chance of a wrong move, 0..1
  uint64_t autoplayRounds = 0;  // stop after this many rounds (0: no limit)
  bool stats = false;
  bool trace = false;
  std::string scene;  // empty: the first scene of the build list
  std::optional<uint64_t> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string prefsPath;
  std::vector<std::pair<std::string, int>> prefs;  // --pref KEY=VALUE, applied before start
  std::string script;
  std::vector<std::string> watches;
  std::string assets;
  std::string screenshot;
  std::vector<std::pair<double, std::string>> screenshotsAt;  // --screenshot-at SECONDS FILE
  std::string settings;
  // Off: on a software GL driver 4x multisampling doubles the frame's CPU time.
  static constexpr int kDefaultSamples = 0;
  int samples = kDefaultSamples;  // window: multisampled edges, samples a pixel (0: off)
};

// Throws std::invalid_argument with a message naming the bad option.
AppOptions parseOptions(int argc, char** argv);
const char* helpText();

}  // namespace ft
