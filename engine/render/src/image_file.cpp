/*
 * Writes an 8-bit RGBA buffer as a PNG file, returning false for a non-positive size or a buffer
 * that is too short.
 */
#include "render/image_file.h"

#include <stb_image_write.h>

namespace ft {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace ft
