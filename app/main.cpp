// fourtrials: the desktop player, and the same game headless for tests and tools.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "core/assets.h"
#include "headless_run.h"
#ifdef FT_HAS_DESKTOP
#include "desktop_run.h"
#endif
#include "options.h"

#ifndef FT_SOURCE_ASSETS
#define FT_SOURCE_ASSETS ""
#endif
#ifndef FT_VERSION
#define FT_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  // A file-size limit must fail a write (the progress store then plays on without saving), not
  // end the game.
  std::signal(SIGXFSZ, SIG_IGN);
  ft::AppOptions o;
  try {
    o = ft::parseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "fourtrials: " << e.what() << "\n";
    return 2;
  }
  if (o.help) {
    std::fputs(ft::helpText(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("fourtrials %s\n", FT_VERSION);
    return 0;
  }
  // A folder named by the option or the variable is used as it is, or refused by name:
  // quietly falling back to another folder would run other scenes than asked for.
  const char* env = std::getenv("FOURTRIALS_ASSETS");
  if (!o.assets.empty() || (env && *env)) {
    std::string dir = o.assets.empty() ? env : o.assets;
    std::string from = o.assets.empty() ? "FOURTRIALS_ASSETS" : "--assets";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      std::cerr << "fourtrials: assets folder '" << dir << "' (from " << from
                << ") does not exist or is not a folder\n";
      return 3;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "scenes" / "build.json",
                                          ec)) {
      std::cerr << "fourtrials: '" << dir << "' (from " << from
                << ") is not an assets folder: it has no scenes/build.json\n";
      return 3;
    }
  }
  std::filesystem::path assets = ft::resolveAssetsRoot(argv[0], o.assets, FT_SOURCE_ASSETS);
  if (assets.empty()) {
    std::cerr << "fourtrials: no assets folder found (use --assets DIR or FOURTRIALS_ASSETS)\n";
    return 3;
  }
  if (o.headless) return ft::runHeadless(o, assets.string());
#ifdef FT_HAS_DESKTOP
  return ft::runDesktop(o, assets.string());
#else
  std::cerr << "fourtrials: this build has no window yet; run with --headless (see --help)\n";
  return 2;
#endif
}
