// PNG files of rendered frames (stb_image_write underneath).
//
//   writePng("frame.png", w, h, renderer.readPixels(w, h));   // false when it failed
//
// Pixels are RGBA, 8 bits a channel, rows from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ft {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba);

}  // namespace ft
