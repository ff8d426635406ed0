// fourtrials: the desktop player, and the same game headless for tests and tools.
#include <cstdio>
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
