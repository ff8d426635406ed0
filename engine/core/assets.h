// The one folder assets are read from (scenes, clips, sounds, fonts, textures).
//
//   setAssetsRoot(resolveAssetsRoot(argv[0], cliAssetsDir));
//   auto p = assetPath("sounds/click.wav");
//
// Resolution order: an explicit folder (--assets), $FOURTRIALS_ASSETS, then
// <exe dir>/assets, <exe dir>/../share/fourtrials/assets and the source tree's
// assets folder baked in at build time. Never the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ft {

void setAssetsRoot(std::filesystem::path root);
const std::filesystem::path& assetsRoot();
std::filesystem::path assetPath(std::string_view relative);
// Empty path when nothing is found.
std::filesystem::path resolveAssetsRoot(const char* argv0, const std::string& explicitDir,
                                        const std::string& builtInDir);

}  // namespace ft
