// The folder loaders' entry to the readers: per-item errors go to `bad` (name, message)
// instead of throwing; with `bad` null the first error throws.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/anim_assets.h"

namespace ft {

std::vector<Clip> readClips(std::string_view text, const std::string& file,
                            std::vector<std::pair<std::string, std::string>>* bad);
std::vector<ControllerData> readControllers(std::string_view text, const std::string& file,
                                            ClipLibrary& clips,
                                            std::vector<std::pair<std::string, std::string>>* bad);

}  // namespace ft
