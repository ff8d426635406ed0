/*
 * Keeps one process-wide assets directory and works out where it may lie. resolveAssetsRoot() only
 * returns a path; assetPath() builds on whatever setAssetsRoot() stored last, so that must be
 * called first.
 */
#include "core/assets.h"

#include <cstdlib>
#include <system_error>

namespace ft {

namespace {
std::filesystem::path& root() {
  static std::filesystem::path r;
  return r;
}
bool looksLikeAssets(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p / "scenes", ec);
}
}  // namespace

void setAssetsRoot(std::filesystem::path r) {
  root() = std::move(r);
}
const std::filesystem::path& assetsRoot() {
  return root();
}
std::filesystem::path assetPath(std::string_view rel) {
  return root() / std::filesystem::path(rel);
}

std::filesystem::path resolveAssetsRoot(const char* argv0, const std::string& explicitDir,
                                        const std::string& builtInDir) {
  // These two choices return unchecked, ahead of the guesses below, which must hold a "scenes"
  // directory. An empty variable counts as unset, and an empty result means no guess matched.
  if (!explicitDir.empty()) return explicitDir;
  if (const char* env = std::getenv("FOURTRIALS_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  std::filesystem::path dir = exe.parent_path();
  for (auto cand : {dir / "assets", dir / ".." / "share" / "fourtrials" / "assets",
                    std::filesystem::path(builtInDir)})
    if (looksLikeAssets(cand)) return cand.lexically_normal();
  return {};
}

}  // namespace ft
