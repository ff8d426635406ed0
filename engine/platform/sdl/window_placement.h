// Where the window was: its size, position and fullscreen, kept between runs in a small
// JSON file beside the progress store ($XDG_DATA_HOME/fourtrials/window.json).
//
//   std::string note;
//   WindowPlacement p = loadWindowPlacement(file, &note);   // defaults + note when unusable
//   if (!note.empty()) std::cerr << note << "\n";
//   ...
//   saveWindowPlacement(file, window->placement(), &error);
//
// The file: {"width": 1280, "height": 720, "x": 40, "y": 30, "fullscreen": false}; x and y
// may be left out (centred). A missing, unreadable or damaged file (not JSON, an unknown or
// missing key, a value of the wrong kind or out of range) gives the defaults whole, and the
// note says why in one line naming the file and the field. Nothing here throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ft {

struct WindowPlacement {
  static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
  static constexpr int kMinSide = 320, kMaxSide = 16384;
  static constexpr int kMaxOffset = 100000;  // |x|, |y|: beyond any desktop of screens

  int width = kDefaultWidth, height = kDefaultHeight;
  std::optional<int> x, y;  // top left of the window's contents; absent: centred
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The file beside a progress store at `prefsPath`.
std::filesystem::path windowPlacementFile(const std::filesystem::path& prefsPath);
WindowPlacement loadWindowPlacement(const std::filesystem::path& file, std::string* note);
// Writes the whole file anew (a temporary file renamed over it, so a kill leaves the old one);
// false with the reason when it could not. Creates the folder when missing.
bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p,
                         std::string* error);

}  // namespace ft
